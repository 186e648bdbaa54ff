// Glint texture cache: one texture per image file, shared by everything that shows it.
//
// Depends on: texture.h, image.h (PNG decoding), file utilities.
//
// Design decisions:
// - Textures are keyed by the resolved path of their file (FileUtils::fullPathForName), so
//   "a.png" found through a search path and its absolute path are the same texture.
// - The cache holds one reference; removeUnusedTextures() drops the textures nobody else holds
//   (no sprite, frame or label), which is how memory is given back between screens.
// - A file that cannot be read or decoded gives null and one logged error naming the path; the
//   cache stays as it was.
// - A texture takes the default pixel format in force when its file is loaded, and its file is
//   its pixel source: once a renderer has its copy, the texture lets its pixels go and decodes
//   the file again if they are read (texture.h).
// - Main thread only, but for prefetch's decoding: a worker thread reads and decodes the file
//   and touches nothing else; the texture is made on the main thread when it is asked for. A
//   build without threads (GLINT_NO_THREADS, the page) does not prefetch.
#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>

#include "glint/image.h"
#include "glint/ref.h"
#include "glint/texture.h"

namespace glint {

class TextureCache {
  public:
    // The process-wide cache.
    static TextureCache& shared();

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an image file, loaded on first use; null when it cannot be loaded.
    Texture* addImage(const std::string& name);
    // Starts reading and decoding an image file on a worker thread, so that the addImage(name)
    // that follows (while a host opens its window, say) finds the pixels ready or waits for
    // the rest of the work. Nothing when the texture is cached or already on its way.
    void prefetch(const std::string& name);
    // Keeps `image` as a texture under `key` (replacing what the key held); null for an empty
    // image.
    Texture* addImage(const Image& image, const std::string& key);
    // The texture cached for a file name or key, without loading; null when absent.
    Texture* textureForKey(const std::string& name) const;
    // The key a cached texture is known by, or "" when it is not cached.
    std::string keyForTexture(const Texture* texture) const;

    // Forgets one texture (sprites showing it keep it alive).
    void removeTexture(const Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Forgets every texture held by nobody but the cache; returns how many went.
    size_t removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }
    // Calls visit(key, texture) for every cached texture, in key order (memory reports).
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const auto& [key, texture] : textures_) visit(key, *texture);
    }

  private:
    std::string keyFor(const std::string& name) const;

    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, std::future<std::optional<Image>>> prefetched_;
};

}  // namespace glint
