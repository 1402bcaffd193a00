// Snapshots: a surface written as a PNG file with libpng.
#include "platform/draw/surface.h"

#include <png.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

bool WriteSurfacePng(const Surface& picture, const char* path) {
    const Surface* surface = &picture;
    if (!path || surface->width <= 0 || surface->height <= 0 ||
        surface->pixels.size() != (size_t)surface->width * surface->height) {
        errno = 0;
        return false;
    }
    std::vector<png_byte> rgb((size_t)surface->width * surface->height * 3);
    for (size_t i = 0; i < surface->pixels.size(); ++i) {
        uint32_t pixel = surface->pixels[i];
        rgb[3 * i] = (png_byte)(pixel >> 16);
        rgb[3 * i + 1] = (png_byte)(pixel >> 8);
        rgb[3 * i + 2] = (png_byte)pixel;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)surface->width;
    image.height = (png_uint_32)surface->height;
    image.format = PNG_FORMAT_RGB;
    // A file that is there already is written in place and never removed, whatever it is
    // (a device, a file with other names); only a file made here is removed again when it
    // could not be written whole.
    bool created = true;
    int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) {
        created = false;
        descriptor = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (descriptor < 0)
        return false;
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        int error = errno;
        close(descriptor);
        if (created)
            unlink(path);
        errno = error;
        return false;
    }
    errno = 0;
    bool written =
        png_image_write_to_stdio(&image, file, 0, rgb.data(), surface->width * 3, nullptr) != 0;
    png_image_free(&image);
    int error = errno;
    if (std::fclose(file) != 0 || !written) {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
        if (created)
            unlink(path);
        errno = error;
        return false;
    }
    return true;
}
