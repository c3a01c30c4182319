// Windows bitmap files decoded into 0x00RRGGBB rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Leaves the elements a resize adds uninitialised: a decoder that writes every pixel need not have them zeroed
// first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using BitmapPixels = std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>>;

// A bitmap as the image loaders hand it over: rows from the top, each pixel 0x00RRGGBB.
struct RasterBitmap {
    int width = 0;
    int height = 0;
    BitmapPixels pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// No texture is larger than this on a side; image loaders refuse larger images before decoding them.
constexpr int MAX_TEXTURE_SIDE = 8192;

// True when an image of this size can become a texture. Loaders ask before decoding, so a huge header never costs
// a huge decode; the file that held it is named with the refusal (TakeImageRefusal) as undecodable.
bool ImageFitsTexture(std::int64_t width, std::int64_t height);
// The words why the last image asked about was refused, " (W x H pixels, ...)", and forgets them; empty when it fitted.
std::string TakeImageRefusal();

// Uncompressed 1, 4 and 8 bits with a palette, 16 bits (5-5-5 or bit fields), 24 bits, 32 bits (or bit fields).
// False for a missing, short, compressed or malformed file; nothing outside the file is read. bitCount (when
// given) receives the file's own bits per pixel.
bool LoadBitmapFile(std::u16string_view path, RasterBitmap& out, int* bitCount = nullptr);
// LoadBitmapFile for a picture a screen draws with: one that is missing or cannot be read is named too (one that
// cannot be decoded always is), once per file.
bool LoadPictureFile(std::u16string_view path, RasterBitmap& out, int* bitCount = nullptr);
bool DecodeBitmap(const std::uint8_t* data, std::size_t size, RasterBitmap& out, int* bitCount = nullptr);
