// Particle systems made from description files, with the texture the description names or
// embeds.
#include "glint/file_utils.h"
#include "glint/log.h"
#include "glint/particle_system.h"
#include "glint/particle_texture.h"
#include "glint/texture_cache.h"

namespace glint {
namespace {

Texture* descriptionTexture(const ParticleDef& def, const std::string& descriptionPath) {
    TextureCache& cache = TextureCache::shared();
    std::string named;
    if (!def.textureFileName.empty()) {
        named = pathRelativeTo(descriptionPath, def.textureFileName);
        // A missing file is normal when the picture is embedded: only try files that exist.
        if (FileUtils::shared().fileExists(named))
            if (Texture* t = cache.addImage(named)) return t;
    }
    if (!def.textureImageData.empty()) {
        const std::string key = descriptionPath + "#textureImageData";
        if (Texture* t = cache.textureForKey(key)) return t;
        std::string error;
        if (auto image = decodeParticleImageData(def.textureImageData, &error))
            return cache.addImage(*image, key);
        logError("particle description %s: %s; particles are drawn as squares",
                 descriptionPath.c_str(), error.c_str());
        return nullptr;
    }
    if (named.empty())
        logWarning("particle description %s names no texture; particles are drawn as squares",
                   descriptionPath.c_str());
    else
        logError(
            "particle description %s: texture %s could not be loaded; particles are drawn as "
            "squares",
            descriptionPath.c_str(), named.c_str());
    return nullptr;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto def = loadParticleDefFile(file);  // logs what went wrong
    if (!def) return nullptr;
    return createWithDef(*def, descriptionTexture(*def, FileUtils::shared().fullPathForName(file)));
}

}  // namespace glint
