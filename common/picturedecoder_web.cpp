// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturedecoder.h"

#include <QFileInfo>

#include <emscripten.h>

namespace {

// The page fetches the pictures its program shows as it opens and has the browser decode them
// while the program still downloads (page.html); these ask it for one, by its file's name.
// Qt's decoders, compiled to WebAssembly, took some 50 ms of the editor's first frame for its
// chalkboard and sponge.

// The own width and height of the page's picture `name`, or 0 x 0 while the page holds none
// decoded.
EM_JS(void, pagePictureSize, (const char *name, int *size), {
    const pictures = typeof sentPicturesBesidePage === "object" ? sentPicturesBesidePage : null;
    const picture = pictures?.get(UTF8ToString(name));
    HEAP32[size >> 2] = picture ? picture.width : 0;
    HEAP32[(size >> 2) + 1] = picture ? picture.height : 0;
});

// Puts the page's picture `name`, stretched over `width` x `height` pixels, into `pixels`: four
// bytes a pixel, RGBA without premultiplied alpha, row after row. Returns whether the page held
// that picture decoded.
EM_JS(int, drawPagePicture, (const char *name, int width, int height, unsigned char *pixels), {
    try {
        const picture = typeof sentPictureBesidePage === "function"
                            ? sentPictureBesidePage(UTF8ToString(name), width, height) : null;
        if (!picture || picture.length !== width * height * 4)
            return 0;
        HEAPU8.set(picture, pixels);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The page's pictures are named as the folder holds them, which is how the programs' own
// resources name them.
QByteArray pageName(const QString &file)
{
    return QFileInfo(file).fileName().toUtf8();
}

} // namespace

QImage decodedAhead(const QString &file, QSize pixels)
{
    const QByteArray name = pageName(file);
    int own[2] = {0, 0};
    pagePictureSize(name.constData(), own);
    if (own[0] <= 0 || own[1] <= 0)
        return {};
    const QSize size = pixels.isEmpty() ? QSize(own[0], own[1]) : pixels;
    // A JPEG has no transparency, and said so it is drawn as Qt's own decoder's would be.
    const bool opaque = name.endsWith(".jpg") || name.endsWith(".jpeg");
    QImage image(size, opaque ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888);
    if (image.isNull() || image.bytesPerLine() != size.width() * 4
        || !drawPagePicture(name.constData(), size.width(), size.height(), image.bits()))
        return {};
    return image;
}

QSize sizeDecodedAhead(const QString &file)
{
    int size[2] = {0, 0};
    pagePictureSize(pageName(file).constData(), size);
    return size[0] > 0 && size[1] > 0 ? QSize(size[0], size[1]) : QSize();
}
