#include "core/XmlLimits.h"

#include <algorithm>
#include <cstring>

namespace Vesk {

namespace {

// TinyXML-2's classes of bytes. Its blanks are the C library's, and a byte from 0x80 up is
// never one; a name starts with a letter, ':', '_' or any byte from 0x80 up, and goes on with
// those, digits, '.' and '-'.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsNameStart(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || c == ':' || c == '_';
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Reads the text markup by markup as TinyXML-2 does, counting what the limits bound. Where the
// parser's reading would end in an error, or where it would stop reading early (a closing tag
// that closes nothing), the scan refuses instead of guessing how to go on; so does it at a closing
// tag holding more than its name, which the parser reads in ways no saved file needs (with
// "/>", as an empty element with its attributes).
class LimitScan {
public:
    explicit LimitScan(const std::string& text) : m_Text(text) {}

    std::string Run()
    {
        if (m_Text.find('\0') != std::string::npos)
            return "it holds a NUL byte";
        while (m_At < m_Text.size()) {
            std::string why;
            if (m_Text[m_At] != '<')
                MoveTo(std::min(m_Text.find('<', m_At), m_Text.size()));
            else if (Opens("<?"))
                why = Enclosed("?>", "the processing instruction");
            else if (Opens("<!--"))
                why = Enclosed("-->", "the comment");
            else if (Opens("<![CDATA["))
                why = Enclosed("]]>", "the CDATA section");
            else if (Opens("<!"))
                why = Enclosed(">", "the declaration");
            else
                why = Tag();
            if (!why.empty())
                return why;
        }
        return std::string();
    }

private:
    std::string OnLine(const std::string& what, int line) const { return what + " on line " + std::to_string(line); }

    // Moves forward to the offset, counting the lines passed.
    void MoveTo(size_t to)
    {
        m_Line += static_cast<int>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_At),
                                              m_Text.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        m_At = to;
    }

    void SkipBlanks()
    {
        size_t to = m_At;
        while (to < m_Text.size() && IsBlank(m_Text[to]))
            ++to;
        MoveTo(to);
    }

    bool At(char c) const { return m_At < m_Text.size() && m_Text[m_At] == c; }

    // Moves past the opener when the text goes on with it.
    bool Opens(const char* opener)
    {
        const size_t length = std::strlen(opener);
        if (m_Text.compare(m_At, length, opener) != 0)
            return false;
        m_At += length;
        return true;
    }

    // Moves past the first `end` from here, where the parser ends what it is reading: nothing
    // inside (not a tag, not a quote) can end it sooner. False when the text has no such end.
    bool SkipPast(const char* end)
    {
        const size_t found = m_Text.find(end, m_At);
        if (found == std::string::npos)
            return false;
        MoveTo(found + std::strlen(end));
        return true;
    }

    // What was opened here reaches up to `end`.
    std::string Enclosed(const char* end, const char* what)
    {
        const int line = m_Line;
        return SkipPast(end) ? std::string() : OnLine(what, line) + " has no end";
    }

    // The length of the name starting here, 0 when none does.
    size_t NameLength() const
    {
        if (m_At == m_Text.size() || !IsNameStart(m_Text[m_At]))
            return 0;
        size_t end = m_At + 1;
        while (end < m_Text.size() && IsNameChar(m_Text[end]))
            ++end;
        return end - m_At;
    }

    // A start or closing tag, from its '<'.
    std::string Tag()
    {
        const int line = m_Line;
        ++m_At;
        SkipBlanks();
        const bool closing = At('/');
        m_At += closing ? 1 : 0;
        const size_t name = NameLength();
        if (name == 0)
            return OnLine("the tag", line) + " has no name";
        m_At += name;
        if (closing) {
            SkipBlanks();
            if (!At('>'))
                return OnLine("the closing tag", line) + " holds more than its name";
            ++m_At;
            if (m_Depth == 0)
                return OnLine("the closing tag", line) + " closes no element";
            --m_Depth;
            return std::string();
        }
        const auto element = [&] { return OnLine("the element", line); };
        if (m_Depth + 1 > kMaxXmlDepth)
            return element() + " is nested more than " + std::to_string(kMaxXmlDepth) + " deep";
        size_t attributes = 0;
        while (true) {
            SkipBlanks();
            if (At('>')) {
                ++m_At;
                ++m_Depth;
                return std::string();
            }
            if (At('/') && m_At + 1 < m_Text.size() && m_Text[m_At + 1] == '>') {
                m_At += 2;
                return std::string();
            }
            const size_t nameBytes = NameLength();
            if (nameBytes == 0)
                return m_At == m_Text.size() ? element() + " has no end" : element() + " is not well formed";
            if (nameBytes > kMaxXmlAttributeNameBytes)
                return element() + " has an attribute name longer than " + std::to_string(kMaxXmlAttributeNameBytes) +
                       " bytes";
            m_At += nameBytes;
            SkipBlanks();
            if (!At('='))
                return element() + " is not well formed";
            ++m_At;
            SkipBlanks();
            if (!At('"') && !At('\''))
                return element() + " is not well formed";
            const char quote[] = {m_Text[m_At++], '\0'};
            if (!SkipPast(quote))
                return "an attribute value of " + element() + " has no end";
            m_Pairs += attributes++;
            if (attributes > kMaxXmlAttributes)
                return element() + " has more than " + std::to_string(kMaxXmlAttributes) + " attributes";
            if (m_Pairs > kMaxXmlAttributePairs)
                return "its elements up to line " + std::to_string(line) +
                       " have too many attributes together (more than " + std::to_string(kMaxXmlAttributePairs) +
                       " pairs within elements)";
        }
    }

    const std::string& m_Text;
    size_t m_At = 0;
    int m_Line = 1;
    // Open elements around the scan, and the pairs of attributes within each element so far.
    int m_Depth = 0;
    size_t m_Pairs = 0;
};

} // namespace

std::string CheckXmlLimits(const std::string& text) { return LimitScan(text).Run(); }

} // namespace Vesk
