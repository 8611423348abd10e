#include "core/CXmlDocument.h"

#include "core/Assert.h"
#include "core/AtomicFile.h"
#include "core/Log.h"
#include "core/XmlLimits.h"
#include "core/XmlNames.h"
#include "platform/win/RegularFile.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace Vesk {

namespace {

const char* SkipLeadingSpace(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' || *text == '\r')
        ++text;
    return text;
}

// Decimal int as "%d" scans it: leading blanks, a sign, digits, anything after ignored. Values
// beyond the int range are clamped.
bool ScanInt(const char* text, int* value)
{
    const char* begin = SkipLeadingSpace(text);
    char* end = nullptr;
    const long parsed = std::strtol(begin, &end, 10);
    if (end == begin)
        return false;
    if (parsed > INT_MAX)
        *value = INT_MAX;
    else if (parsed < INT_MIN)
        *value = INT_MIN;
    else
        *value = static_cast<int>(parsed);
    return true;
}

// A number as "%lf" scans it, independent of the C locale's decimal point. Values outside the
// float range do not scan.
bool ScanFloat(const char* text, float* value)
{
    const char* begin = SkipLeadingSpace(text);
    if (begin[0] == '+' && begin[1] != '-')
        ++begin;
    const auto result = std::from_chars(begin, begin + std::strlen(begin), *value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr != begin;
}

// TinyXML-2 stops without an error at a closing tag at the top level and drops the rest of the
// text. An element appended on a line of its own after the text tells: the document was read to
// its end only when the parser made that element the document's last node, on that line.
const char* const kEndMark = "vesk.end-of-text";

// Appends the end mark to the text; the line it stands on, as the parser counts lines.
int AppendEndMark(std::string& text)
{
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 2;
    text += "\n<";
    text += kEndMark;
    text += "/>";
    return line;
}

// The widest indentation step a save keeps: every level of nesting repeats it, so a wider one
// could grow a file past what the loader reads.
constexpr size_t kMaxIndentWidth = 8;

// The blanks that indent the root's first child element when it stands on a line of its own
// (the file's indentation step), else TinyXML-2's own four spaces; so too a step wider than
// kMaxIndentWidth or one that mixes tabs and spaces.
std::string IndentationOf(const tinyxml2::XMLDocument& document, const std::string& text)
{
    const std::string standard = "    ";
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    const tinyxml2::XMLElement* child = root ? root->FirstChildElement() : nullptr;
    if (!child || child->GetLineNum() <= root->GetLineNum())
        return standard;
    size_t start = 0;
    for (int line = 1; line < child->GetLineNum() && start != std::string::npos; ++line) {
        start = text.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos)
        return standard;
    const size_t end = text.find_first_not_of(" \t", start);
    const std::string indent = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const bool uniform = indent.find_first_not_of(indent.empty() ? ' ' : indent[0]) == std::string::npos;
    return !indent.empty() && indent.size() <= kMaxIndentWidth && uniform ? indent : standard;
}

// TinyXML-2's printer indenting by a given step in place of its four spaces, which stops taking
// text once the output would pass a size (the document is then too large to print).
class IndentingPrinter : public tinyxml2::XMLPrinter {
public:
    IndentingPrinter(const std::string& indent, size_t maxBytes) : m_Indent(indent), m_MaxBytes(maxBytes) {}

    bool Overflowed() const { return m_Overflowed; }

protected:
    using tinyxml2::XMLPrinter::Write;

    void PrintSpace(int depth) override
    {
        for (int i = 0; i < depth && !m_Overflowed; ++i)
            Write(m_Indent.data(), m_Indent.size());
    }
    void Write(const char* data, size_t size) override
    {
        m_Overflowed = m_Overflowed || size > m_MaxBytes - m_Bytes;
        if (m_Overflowed)
            return;
        m_Bytes += size;
        tinyxml2::XMLPrinter::Write(data, size);
    }
    void Putc(char c) override { Write(&c, 1); }

private:
    std::string m_Indent;
    size_t m_MaxBytes;
    size_t m_Bytes = 0;
    bool m_Overflowed = false;
};

// Whether the parser reached the end mark, which is then taken out of the document.
bool TakeEndMark(tinyxml2::XMLDocument& document, int line)
{
    tinyxml2::XMLNode* last = document.LastChild();
    const tinyxml2::XMLElement* element = last ? last->ToElement() : nullptr;
    if (!element || std::strcmp(element->Name(), kEndMark) != 0 || element->GetLineNum() != line)
        return false;
    document.DeleteNode(last);
    return true;
}

// Only the declaration, comments and exactly one element may stand at the top level: a document
// with more than that would be saved as one that no longer loads.
bool HasSingleRoot(const tinyxml2::XMLDocument& document)
{
    int elements = 0;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (node->ToElement())
            ++elements;
        else if (!node->ToComment() && !node->ToDeclaration())
            return false;
    }
    return elements == 1;
}

// Parses the text as Load reads a file: false with the reason when the load would refuse it.
bool ParseLoadable(tinyxml2::XMLDocument& document, std::string text, std::string& error)
{
    error = CheckXmlLimits(text);
    if (!error.empty())
        return false;
    const int endMarkLine = AppendEndMark(text);
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = document.ErrorStr();
        return false;
    }
    const bool readToTheEnd = TakeEndMark(document, endMarkLine);
    if (!document.FirstChildElement())
        error = "it has no root element";
    else if (!readToTheEnd || !HasSingleRoot(document))
        error = "it holds more than one root element, or text or a stray closing tag";
    return error.empty();
}

bool IsValidPath(const std::string& path)
{
    return !path.empty() && path.front() != '/' && path.back() != '/' && path.find("//") == std::string::npos;
}

// Follows the path from the root (see FindElement); with `create`, each missing level is appended.
tinyxml2::XMLElement* WalkPath(tinyxml2::XMLElement* root, const std::string& path, bool create)
{
    tinyxml2::XMLElement* element = root;
    std::string::size_type start = 0;
    for (bool first = true;; first = false) {
        const std::string::size_type slash = path.find('/', start);
        const std::string component = path.substr(start, slash == std::string::npos ? slash : slash - start);
        if (component.empty())
            return nullptr;
        if (!first || component != root->Name()) {
            tinyxml2::XMLElement* child = element->FirstChildElement(component.c_str());
            if (!child && create) {
                child = element->GetDocument()->NewElement(component.c_str());
                VESK_ASSERT(child, "pElement");
                element->InsertEndChild(child);
            }
            element = child;
            if (!element)
                return nullptr;
        }
        if (slash == std::string::npos)
            return element;
        start = slash + 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CXmlElement

std::string CXmlElement::GetName() const
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    return m_pCurr->Name();
}

std::string CXmlElement::GetText() const
{
    const char* text = m_pCurr ? m_pCurr->GetText() : nullptr;
    return text ? text : "";
}

std::vector<std::pair<std::string, std::string>> CXmlElement::GetAttributes() const
{
    std::vector<std::pair<std::string, std::string>> attributes;
    if (m_pCurr)
        for (const tinyxml2::XMLAttribute* a = m_pCurr->FirstAttribute(); a; a = a->Next())
            attributes.emplace_back(a->Name(), a->Value());
    return attributes;
}

const char* CXmlElement::GetAttribute(const std::string& name) const
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    return m_pCurr->Attribute(name.c_str());
}

const char* CXmlElement::GetIntAttribute(const std::string& name, int* value, int defaultValue) const
{
    const char* text = GetAttribute(name);
    if (!text)
        *value = defaultValue;
    else
        ScanInt(text, value);
    return text;
}

void CXmlElement::GetFloatAttribute(const std::string& name, float* value, float defaultValue) const
{
    const char* text = GetAttribute(name);
    if (!text)
        *value = defaultValue;
    else if (!ScanFloat(text, value))
        *value = 0.0f;
}

void CXmlElement::SetAttribute(const std::string& name, const std::string& value)
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    m_pCurr->SetAttribute(name.c_str(), value.c_str());
}

void CXmlElement::SetDoubleAttribute(const std::string& name, double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::general, 6);
    *result.ptr = '\0';
    SetAttribute(name, text);
}

CXmlElement CXmlElement::FirstChildElement(const std::string& name) const
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    return CXmlElement(m_pCurr->FirstChildElement(name.c_str()));
}

CXmlElement CXmlElement::FirstChildElement() const
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    return CXmlElement(m_pCurr->FirstChildElement());
}

CXmlElement CXmlElement::AddChildElement(const std::string& name)
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    tinyxml2::XMLElement* pElement = m_pCurr->GetDocument()->NewElement(name.c_str());
    VESK_ASSERT(pElement, "pElement");
    m_pCurr->InsertEndChild(pElement);
    return CXmlElement(pElement);
}

CXmlElement& CXmlElement::NextSiblingElement(const std::string& name)
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    m_pCurr = m_pCurr->NextSiblingElement(name.c_str());
    return *this;
}

CXmlElement& CXmlElement::operator++()
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    m_pCurr = m_pCurr->NextSiblingElement();
    return *this;
}

CXmlElement CXmlElement::operator++(int)
{
    CXmlElement old = *this;
    ++*this;
    return old;
}

void CXmlElement::Remove()
{
    VESK_ASSERT(m_pCurr, "m_pCurr");
    tinyxml2::XMLNode* parent = m_pCurr->Parent();
    parent->DeleteChild(m_pCurr);
    m_pCurr = parent->ToElement();
}

// ---------------------------------------------------------------------------------------------
// CXmlDocument

CXmlDocument::CXmlDocument() : m_pXmlDoc(new tinyxml2::XMLDocument) { VESK_ASSERT(m_pXmlDoc, "m_pXmlDoc"); }

CXmlDocument::~CXmlDocument() { delete m_pXmlDoc; }

bool CXmlDocument::Load(const std::string& path)
{
    std::string text, error;
    if (!win::ReadRegularFile(path, text, error)) {
        LogLine("CXmlDocument: cannot load \"" + path + "\": " + error);
        m_pXmlDoc->Clear();
        return false;
    }
    return LoadText(text, path);
}

bool CXmlDocument::LoadText(const std::string& text, const std::string& source)
{
    std::string error;
    if (!ParseLoadable(*m_pXmlDoc, text, error)) {
        LogLine("CXmlDocument: cannot load \"" + source + "\": " + error);
        m_pXmlDoc->Clear();
        return false;
    }
    m_Indent = IndentationOf(*m_pXmlDoc, text);
    return true;
}

bool CXmlDocument::Render(const std::string& path, std::string& text) const
{
    IndentingPrinter printer(m_Indent, win::kMaxLoadedFileBytes);
    m_pXmlDoc->Print(&printer);
    if (printer.Overflowed()) {
        LogLine("CXmlDocument: \"" + path + "\" is not saved: it would be larger than the " +
                std::to_string(win::kMaxLoadedFileBytes) + " bytes a load reads; the old file is kept");
        return false;
    }
    std::string printed(printer.CStr(), printer.CStrSize() - 1), error;
    tinyxml2::XMLDocument check;
    if (!ParseLoadable(check, printed, error)) {
        LogLine("CXmlDocument: \"" + path + "\" is not saved: a load would refuse it (" + error +
                "); the old file is kept");
        return false;
    }
    text = std::move(printed);
    return true;
}

bool CXmlDocument::Save(const std::string& path) const
{
    std::string text;
    return Render(path, text) && WriteFileAtomically(path, text, "CXmlDocument");
}

void CXmlDocument::Clear()
{
    tinyxml2::XMLElement* root = m_pXmlDoc->FirstChildElement();
    if (!root) {
        LogLine("CXmlDocument: nothing to clear, the document has no root element");
        return;
    }
    root->DeleteChildren();
}

CXmlElement CXmlDocument::NewRoot(const std::string& name)
{
    m_pXmlDoc->Clear();
    tinyxml2::XMLElement* pElement = m_pXmlDoc->NewElement(name.c_str());
    VESK_ASSERT(pElement, "pElement");
    m_pXmlDoc->InsertEndChild(pElement);
    return CXmlElement(pElement);
}

CXmlElement CXmlDocument::GetRoot() const { return CXmlElement(m_pXmlDoc->FirstChildElement()); }

CXmlElement CXmlDocument::FindElement(const std::string& path) const
{
    tinyxml2::XMLElement* root = m_pXmlDoc->FirstChildElement();
    return CXmlElement(root ? WalkPath(root, path, false) : nullptr);
}

CXmlElement CXmlDocument::CreateElement(const std::string& name, const std::string& parentPath)
{
    tinyxml2::XMLElement* root = m_pXmlDoc->FirstChildElement();
    if (!root) {
        LogLine("CXmlDocument: cannot create an element, the document has no root element");
        return CXmlElement();
    }
    if (!parentPath.empty() && !IsValidPath(parentPath)) {
        LogLine("CXmlDocument: cannot create an element under the bad parent path \"" + parentPath + "\"");
        return CXmlElement();
    }
    CXmlElement parent(parentPath.empty() ? root : WalkPath(root, parentPath, true));
    return parent.AddChildElement(name);
}

std::size_t XmlElementNameFault(const std::string& name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (i == 0 ? !tinyxml2::XMLUtil::IsNameStartChar(c) : !tinyxml2::XMLUtil::IsNameChar(c))
            return i;
    }
    return name.empty() ? 0 : std::string::npos;
}

} // namespace Vesk
