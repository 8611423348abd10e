#include "core/TextWrap.h"

#include <algorithm>

namespace Vesk {

namespace {

std::string TrimRight(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

void WrapParagraph(const std::string& text, const std::function<bool(const std::string&)>& fits,
                   std::vector<std::string>& lines)
{
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = begin;
        while (end < text.size() && fits(TrimRight(text.substr(begin, end + 1 - begin))))
            ++end;
        if (end == text.size()) {
            lines.push_back(TrimRight(text.substr(begin)));
            return;
        }
        size_t cut = std::max(end, begin + 1);
        const size_t at = end > begin ? text.find_last_of(" /", end - 1) : std::string::npos;
        if (at != std::string::npos && at > begin && at < end)
            cut = at + 1;
        lines.push_back(TrimRight(text.substr(begin, cut - begin)));
        begin = cut;
        while (begin < text.size() && text[begin] == ' ')
            ++begin;
    }
}

} // namespace

std::vector<std::string> WrapText(const std::string& text, const std::function<bool(const std::string&)>& fits)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
        if (end == begin)
            lines.emplace_back();
        else
            WrapParagraph(text.substr(begin, end - begin), fits, lines);
        begin = end + 1;
    }
    WrapParagraph(text.substr(begin), fits, lines);
    return lines;
}

} // namespace Vesk
