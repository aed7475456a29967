#include "platform/render/Texture.h"

#include "platform/render/GpuResources.h"

namespace qx::platform {

Texture::Texture() : id_(GpuResources::NewId()) {}

Texture::Texture(const Texture& other)
    : filterMode(other.filterMode), wrapMode(other.wrapMode), name(other.name), id_(GpuResources::NewId()) {}

Texture& Texture::operator=(const Texture& other) {
    filterMode = other.filterMode;
    wrapMode = other.wrapMode;
    name = other.name;
    return *this;  // keeps its own id: the back end sees new pixels through the version
}

Texture::~Texture() { GpuResources::Freed(id_); }

}  // namespace qx::platform
