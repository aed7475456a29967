#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform {

class GameObject;

// A named recipe for a hierarchy of objects. Build() makes a fresh detached copy; Instantiate puts
// it into the world.
class Template {
public:
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }
    std::unique_ptr<GameObject> Build() const;
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }

private:
    std::string name_;
    Builder builder_;
};

// The game's resources: templates registered by name ("Components/BasicCPU", "Apps/Terminal") and
// text resources read from the assets folder ("Translate" is assets/Translate.tsv).
class Resources {
public:
    // Registers (or replaces) a template; the returned reference stays valid for the process.
    static const Template& Register(std::string name, Template::Builder builder);
    static const Template* Load(std::string_view name);
    static std::vector<std::string> List(std::string_view prefix);
    // The text of assets/NAME, or of NAME with ".tsv", ".txt" or ".json" added; nothing when absent.
    static std::optional<std::string> LoadText(std::string_view name);
};

}  // namespace qx::platform
