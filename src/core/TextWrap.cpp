#include "core/TextWrap.h"

#include <algorithm>

namespace Vesk {

namespace {

std::string TrimRight(const std::string& text, size_t begin, size_t end)
{
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

// The paragraph [begin, end) of the text, which holds no line break. Each line's scan stops at the
// first character that does not fit; the next line starts at its break, so a character is scanned
// at most twice. The width is summed from the line's start in the text's order.
void WrapParagraph(const std::string& text, size_t begin, size_t end, float maxWidth,
                   const std::function<float(char)>& advance, std::vector<std::string>& lines)
{
    while (begin < end) {
        float width = 0.0f;
        size_t stop = begin;    // the first character that does not fit
        size_t breakAt = begin; // just after the last space or '/' past the line's first character
        for (; stop < end; ++stop) {
            const char c = text[stop];
            width += advance(c);
            // Trailing spaces are not measured: a space never makes a line too wide.
            if (c != ' ' && width > maxWidth)
                break;
            if ((c == ' ' || c == '/') && stop > begin)
                breakAt = stop + 1;
        }
        if (stop == end) {
            lines.push_back(TrimRight(text, begin, end));
            return;
        }
        const size_t cut = breakAt > begin ? breakAt : std::max(stop, begin + 1);
        lines.push_back(TrimRight(text, begin, cut));
        begin = cut;
        while (begin < end && text[begin] == ' ')
            ++begin;
    }
}

} // namespace

std::vector<std::string> WrapText(const std::string& text, float width, const std::function<float(char)>& advance)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
        if (end == begin)
            lines.emplace_back();
        else
            WrapParagraph(text, begin, end, width, advance, lines);
        begin = end + 1;
    }
    WrapParagraph(text, begin, text.size(), width, advance, lines);
    return lines;
}

} // namespace Vesk
