// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's page shows the pupils' link as a QR code too, to be scanned off the board. The
// page asks for the code's modules through Module.sentQrModules; built into the browser's editor
// only.

#include <qrcodegen.hpp>

#include <emscripten/bind.h>

#include <string>

namespace {

// The modules of a QR code of `text`, row by row, '1' for dark, as a square of side
// sqrt(length); empty when the text is too long for any QR code. The smallest code that holds
// the text (the fewer its modules, the farther a camera reads them), with as much error
// correction as that size leaves room for.
std::string qrModules(const std::string &text)
{
    try {
        const auto code = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::LOW);
        std::string modules;
        modules.reserve(code.getSize() * code.getSize());
        for (int y = 0; y < code.getSize(); ++y)
            for (int x = 0; x < code.getSize(); ++x)
                modules += code.getModule(x, y) ? '1' : '0';
        return modules;
    } catch (const qrcodegen::data_too_long &) {
        return {};
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(sentences_pupilslink)
{
    emscripten::function("sentQrModules", &qrModules);
}
