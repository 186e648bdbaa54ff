/*
 * Keeps textures by key, which for files is the full path the search finds, so two names that
 * resolve to one file share one texture. A prefetch decodes on another thread and leaves a future
 * behind; the next addImage for that path collects it, or decodes the file itself, and stores the
 * texture. The maps are used without a lock, so calls from several threads must not overlap.
 */
#include "glint/texture_cache.h"

#include "glint/file_utils.h"
#include "glint/log.h"

namespace glint {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::shared().fullPathForName(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        logError("texture cache: an empty file name");
        return nullptr;
    }
    std::string key = keyFor(name);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    std::optional<Image> image;
    if (auto it = prefetched_.find(key); it != prefetched_.end()) {
        // Blocks until the decode is done. A future gives its result only once, so the entry goes
        // right away, and after a failed decode a later call reads the file again.
        image = it->second.get();
        prefetched_.erase(it);
    } else {
        image = loadPngFile(key);  // logs what went wrong
    }
    if (!image) return nullptr;
    Texture* texture = Texture::createWithImage(*image, key);
    if (!texture) return nullptr;
    // Once drawn, the file is where the pixels are kept.
    texture->setPixelSource([key] { return loadPngFile(key); });
    textures_[key] = texture;
    return texture;
}

void TextureCache::prefetch(const std::string& name) {
    if (name.empty()) return;
    std::string key = keyFor(name);
    if (textures_.count(key) || prefetched_.count(key)) return;
#ifdef GLINT_NO_THREADS
    // One thread only (the page): decoding ahead would only do the same work earlier.
    return;
#endif
    prefetched_[key] = std::async(std::launch::async, [key] { return loadPngFile(key); });
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    Texture* texture = Texture::createWithImage(image, key);
    if (!texture) return nullptr;
    // The key is stored as given, not resolved to a path, and replaces a texture already held
    // under it.
    textures_[key] = texture;
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    // Images added under a key of their own match literally above; only then is the name taken as
    // a file.
    if (it == textures_.end()) it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

std::string TextureCache::keyForTexture(const Texture* texture) const {
    for (const auto& [key, t] : textures_)
        if (t.get() == texture) return key;
    return {};
}

void TextureCache::removeTexture(const Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference: nobody else holds the texture.
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    prefetched_.clear();  // waits for decodes still running
}

}  // namespace glint
