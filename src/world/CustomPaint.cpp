/*
 * Puts pictures on objects and saves them as Base64 text under "dat". Each object holds its
 * picture twice, as the file's bytes for saving and as a texture on its renderer's material, and
 * SetTexture changes both together. Loading decodes the text to bytes, makes a texture from them
 * and hands both to SetTexture. A frame takes over a paper's picture through CopyFromLoader.
 */
#include "world/CustomPaint.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "save/FormatConverter.h"
#include "save/SaveKeys.h"

namespace qx::world {

using namespace qx::platform;
using save_management::FormatConverter;

namespace {

// A fresh copy of the material in slot `index`, showing tex.
void ShowOnRenderer(Renderer* rend, int index, std::shared_ptr<Texture2D> tex) {
    if (!rend) return;
    auto materials = rend->sharedMaterials();
    if (index < 0) return;
    // A slot past the end makes the list longer: index 2 on a renderer with one material gives
    // three slots, and slot 1 stays empty.
    if (static_cast<std::size_t>(index) >= materials.size()) materials.resize(static_cast<std::size_t>(index) + 1);
    // The copy keeps other renderers that share this material from changing too; an empty slot
    // starts from the default material.
    auto copy = materials[static_cast<std::size_t>(index)]
                    ? std::make_shared<Material>(*materials[static_cast<std::size_t>(index)])
                    : std::make_shared<Material>(*Material::Default());
    copy->SetMainTexture(std::move(tex));
    materials[static_cast<std::size_t>(index)] = copy;
    rend->SetSharedMaterials(std::move(materials));
}

std::vector<std::uint8_t> DecodeDat(const nlohmann::ordered_json& in) {
    const auto& dat = save_management::RequireKey(in, "dat");
    // A "dat" of another type is reported as a decoding error before any text is read from it.
    if (!dat.is_string()) throw DecodeError("'dat' is not a text");
    return Base64::Decode(dat.get<std::string>(), FormatConverter::kMaxPictureBytes);
}

}  // namespace

void CustomPaint::SetTexture(std::shared_ptr<Texture2D> tex, std::vector<std::uint8_t> bytes) {
    ShowOnRenderer(rend.get(), 0, std::move(tex));
    data = std::move(bytes);
}

void CustomPaint::ToData(nlohmann::ordered_json& out) { out["dat"] = Base64::Encode(data); }

void CustomPaint::FromData(const nlohmann::ordered_json& in) {
    std::vector<std::uint8_t> bytes = DecodeDat(in);
    // Decoding and texture making come before SetTexture, so if either throws, the object keeps
    // its old picture. The bytes are moved only after the texture has been made from them.
    auto tex = FormatConverter::BytesToTexture(bytes);
    SetTexture(std::move(tex), std::move(bytes));
}

void TextureLoader::SetTexture(std::shared_ptr<Texture2D> tex, std::vector<std::uint8_t> bytes) {
    data = std::move(bytes);
    ShowOnRenderer(rend.get(), matIndex, std::move(tex));
}

void TextureLoader::CopyFromLoader(const TextureLoader& loader) {
    // The bytes are taken even when the material cannot be, so the picture is still saved with
    // this object.
    data = loader.data;
    if (!rend || !loader.rend) return;
    const auto& theirs = loader.rend->sharedMaterials();
    if (loader.matIndex < 0 || static_cast<std::size_t>(loader.matIndex) >= theirs.size() || matIndex < 0) return;
    auto mine = rend->sharedMaterials();
    if (static_cast<std::size_t>(matIndex) >= mine.size()) mine.resize(static_cast<std::size_t>(matIndex) + 1);
    // The two slot numbers may differ: each loader uses its own matIndex.
    mine[static_cast<std::size_t>(matIndex)] = theirs[static_cast<std::size_t>(loader.matIndex)];
    rend->SetSharedMaterials(std::move(mine));
}

void TextureLoader::ToData(nlohmann::ordered_json& out) {
    // A blank object writes no "dat", and FromData accepts its absence by leaving the object
    // unchanged.
    if (!data.empty()) out["dat"] = Base64::Encode(data);
}

void TextureLoader::FromData(const nlohmann::ordered_json& in) {
    if (!Json::Has(in, "dat")) return;
    std::vector<std::uint8_t> bytes = DecodeDat(in);
    auto tex = FormatConverter::BytesToTexture(bytes);
    SetTexture(std::move(tex), std::move(bytes));
}

void PaperFrame::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || !collision.collider->CompareTag("Paper")) return;
    auto* mine = GetComponent<TextureLoader>();
    GameObject& paperObject = collision.collider->gameObject();
    auto* paper = paperObject.GetComponent<TextureLoader>();
    // A blank paper, or a frame that already has a picture, changes nothing, and the paper is not
    // used up.
    if (!mine || !paper || paper->IsEmpty() || !mine->IsEmpty()) return;
    mine->CopyFromLoader(*paper);
    Destroy(&paperObject);
}

}  // namespace qx::world
