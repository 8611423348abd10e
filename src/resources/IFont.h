// A font that draws one text string into a screen rectangle: SetText stores what the next Draw
// shows, so one font object serves many texts drawn one after the other.
#pragma once

#include "resources/IResource.h"

#include <string>

namespace Vesk {

class IFont : public IResource {
public:
    virtual void Draw() = 0;
    // Rectangle in pixels; the colour bytes come in the order alpha, red, blue, green.
    virtual void SetText(const std::string& text, unsigned top, unsigned left, unsigned right, unsigned bottom,
                         unsigned char alpha, unsigned char red, unsigned char blue, unsigned char green) = 0;
    // The width of the text's longest line and the height of a line, in pixels; 0 for a font
    // that draws nothing.
    virtual int MeasureWidth(const std::string& text) const = 0;
    // The pen's advance over one character in pixels, unrounded: a line's width is the sum of
    // its characters' advances, rounded up.
    virtual float GetAdvance(char c) const = 0;
    virtual int GetLineHeight() const = 0;
};

} // namespace Vesk
