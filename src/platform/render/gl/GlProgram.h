#pragma once

#include <string>

namespace qx::platform::gl {

// A linked shader program. Uniform locations are looked up once, at start-up, by the owner.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's log in error.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned id_ = 0;
};

}  // namespace qx::platform::gl
