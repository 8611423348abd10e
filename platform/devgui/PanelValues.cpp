// Reading and writing the panels' variables, pressing buttons and running keyboard shortcuts.
#include "platform/devgui/Panels.h"

#include <cstdlib>
#include <cstring>

namespace devgui {

namespace {

// Every type id from kFirstEnumType upwards counts as an enumeration, which ReadValue, WriteValue
// and Step store and move as int32_t.
bool IsEnum(TypeId type) { return type >= kFirstEnumType; }

} // namespace

// A null destination is ignored, and if realloc fails the destination keeps its old text. For
// example, a destination holding "abcdef" given "xy" is not reallocated; it becomes "xy" with its
// larger buffer kept.
void Panels::CopyCDStringToLibrary(char** destination, const char* source)
{
    if (!destination)
        return;
    // A missing source copies as the empty string; the destination grows only when it must.
    const size_t length = source ? std::strlen(source) : 0;
    // A null destination, or one whose text is shorter than the source, is reallocated; realloc on
    // null allocates afresh.
    if (!*destination || length > std::strlen(*destination)) {
        char* grown = static_cast<char*>(std::realloc(*destination, length + 1));
        if (!grown)
            return;
        *destination = grown;
    }
    if (length > 0)
        std::memcpy(*destination, source, length);
    (*destination)[length] = '\0';
}

// A linear search of the bar's items by id; an unknown or deleted bar gives null, like an unknown
// id.
PanelItem* Panels::FindItem(BarId barId, uint32_t itemId) const
{
    const PanelBar* bar = MutableBar(barId);
    if (!bar)
        return nullptr;
    for (const auto& item : bar->items)
        if (item->id == itemId)
            return item.get();
    return nullptr;
}

bool Panels::ReadValue(const PanelItem& item, Value& out) const
{
    // Reset first, so a failed read leaves out as a default Value.
    out = Value();
    if (item.kind != PanelItem::Kind::Variable)
        return false;
    // Copied out first: nothing of the item is used once client code has run.
    const TypeId type = item.type;
    void* const pointer = item.pointer;
    const GetVarCallback get = item.get;
    void* const clientData = item.clientData;

    if (type == TYPE_CDSTRING) {
        if (pointer) {
            const char* text = *static_cast<char* const*>(pointer);
            out.s = text ? text : "";
        } else {
            // The getter fills a char* that starts null, and the copy it makes is freed here once
            // taken into out.s.
            char* text = nullptr;
            get(&text, clientData);
            out.s = text ? text : "";
            std::free(text);
        }
        return true;
    }
    if (type == TYPE_STDSTRING) {
        if (pointer)
            out.s = *static_cast<const std::string*>(pointer);
        else
            get(&out.s, clientData);
        return true;
    }
    // Plain values are read into a buffer of the type's size.
    union {
        bool b;
        int32_t i;
        uint32_t u;
        float f[3];
    } buffer;
    // Zeroed so that bytes beyond the type's size read as zero in out's other fields.
    std::memset(&buffer, 0, sizeof buffer);
    size_t size = 0;
    switch (type) {
    case TYPE_BOOL: size = sizeof(bool); break;
    case TYPE_INT32: size = sizeof(int32_t); break;
    case TYPE_UINT32: size = sizeof(uint32_t); break;
    case TYPE_FLOAT: size = sizeof(float); break;
    case TYPE_COLOR3F:
    case TYPE_DIR3F: size = 3 * sizeof(float); break;
    default: size = IsEnum(type) ? sizeof(int32_t) : 0; break;
    }
    // An unknown non-enumeration type has no size and cannot be read.
    if (size == 0)
        return false;
    if (pointer)
        std::memcpy(&buffer, pointer, size);
    else
        get(&buffer, clientData);
    // b is set only for a bool, so it stays false for every other type.
    out.b = type == TYPE_BOOL && buffer.b;
    out.i = buffer.i;
    out.u = buffer.u;
    std::memcpy(out.f, buffer.f, sizeof out.f);
    return true;
}

// Holding a different item first ends the current edit. start keeps the value from before the
// edit, so CommitEdits can skip an edit that changed nothing. If the item cannot be read, nothing
// is held, though the previous edit has already ended.
void Panels::HoldEdit(BarId bar, uint32_t itemId, const Value& value)
{
    if (!HeldEdit(bar, itemId)) {
        EndEdit();
        const PanelItem* item = FindItem(bar, itemId);
        Value start;
        if (!item || !ReadValue(*item, start))
            return;
        m_Held.bar = bar;
        m_Held.item = itemId;
        m_Held.start = start;
    }
    m_Held.value = value;
}

const Value* Panels::HeldEdit(BarId bar, uint32_t itemId) const
{
    // An empty hold has kNoBar as its bar, so it never matches any item.
    return m_Held.bar != kNoBar && m_Held.bar == bar && m_Held.item == itemId ? &m_Held.value : nullptr;
}

void Panels::EndEdit()
{
    // Only queued; nothing reaches the variable until CommitEdits.
    if (m_Held.bar != kNoBar)
        m_Ended.push_back(m_Held);
    m_Held = Held();
}

void Panels::DropEdit(BarId bar, uint32_t itemId)
{
    // Discarded without queuing, so nothing of the edit is written.
    if (HeldEdit(bar, itemId))
        m_Held = Held();
}

void Panels::CommitEdits()
{
    std::vector<Held> ended;
    // Swapped out first, so an edit ended while the client's setters run lands in a fresh m_Ended
    // and waits for the next call. Edits are written in the order they ended, and those equal to
    // their start are skipped.
    ended.swap(m_Ended);
    for (const Held& edit : ended)
        if (edit.value != edit.start)
            WriteValue(edit.bar, edit.item, edit.value);
}

bool Panels::WriteValue(BarId bar, uint32_t itemId, const Value& value)
{
    const PanelItem* item = FindItem(bar, itemId);
    // Separators, buttons, groups and read-only variables are never written.
    if (!item || item->kind != PanelItem::Kind::Variable || item->IsReadOnly())
        return false;
    const TypeId type = item->type;
    void* const pointer = item->pointer;
    const SetVarCallback set = item->set;
    void* const clientData = item->clientData;

    if (type == TYPE_CDSTRING) {
        const char* text = value.s.c_str();
        // A setter receives a pointer to a const char* into value.s. Client memory is rewritten
        // only through the registered copy function, and without one the write fails.
        if (!pointer) {
            set(&text, clientData);
        } else if (m_CopyCDString) {
            m_CopyCDString(static_cast<char**>(pointer), text);
        } else {
            ReportProblem(item->name + ": no function copies text into client memory");
            return false;
        }
        return true;
    }
    if (type == TYPE_STDSTRING) {
        // Without a copy function, a std::string in client memory is assigned directly.
        if (!pointer)
            set(&value.s, clientData);
        else if (m_CopyStdString)
            m_CopyStdString(*static_cast<std::string*>(pointer), value.s);
        else
            *static_cast<std::string*>(pointer) = value.s;
        return true;
    }
    const void* source = nullptr;
    size_t size = 0;
    switch (type) {
    case TYPE_BOOL: source = &value.b, size = sizeof(bool); break;
    case TYPE_INT32: source = &value.i, size = sizeof(int32_t); break;
    case TYPE_UINT32: source = &value.u, size = sizeof(uint32_t); break;
    case TYPE_FLOAT: source = value.f, size = sizeof(float); break;
    case TYPE_COLOR3F:
    case TYPE_DIR3F: source = value.f, size = 3 * sizeof(float); break;
    default:
        if (IsEnum(type))
            source = &value.i, size = sizeof(int32_t);
        break;
    }
    if (!source)
        return false;
    if (pointer)
        std::memcpy(pointer, source, size);
    else
        set(source, clientData);
    return true;
}

bool Panels::Press(BarId bar, uint32_t itemId)
{
    const PanelItem* item = FindItem(bar, itemId);
    if (!item || item->kind != PanelItem::Kind::Button || !item->button)
        return false;
    // Copied before the call, so the item is not used once client code has run.
    const ButtonCallback callback = item->button;
    callback(item->clientData);
    return true;
}

bool Panels::GetValue(const std::string& bar, const std::string& item, Value& out) const
{
    // An unknown bar name gives kNoBar, which MutableBar turns into null, so the lookup fails.
    const PanelBar* found = MutableBar(FindBar(bar));
    const PanelItem* variable = found ? found->Find(item) : nullptr;
    return variable && ReadValue(*variable, out);
}

bool Panels::SetValue(const std::string& bar, const std::string& item, const Value& value)
{
    const PanelBar* found = MutableBar(FindBar(bar));
    const PanelItem* variable = found ? found->Find(item) : nullptr;
    return variable && WriteValue(found->id, variable->id, value);
}

bool Panels::Press(const std::string& bar, const std::string& item)
{
    const PanelBar* found = MutableBar(FindBar(bar));
    const PanelItem* button = found ? found->Find(item) : nullptr;
    return button && Press(found->id, button->id);
}

bool Panels::Step(BarId bar, uint32_t itemId, int direction)
{
    const PanelItem* item = FindItem(bar, itemId);
    if (!item)
        return false;
    // A button's shortcut presses it whatever the direction.
    if (item->kind == PanelItem::Kind::Button)
        return Press(bar, itemId);
    Value value;
    if (!ReadValue(*item, value))
        return false;
    const TypeId type = item->type;
    if (type == TYPE_BOOL) {
        // A bool toggles whichever way it is stepped.
        value.b = !value.b;
    } else if (type == TYPE_INT32) {
        value.i += direction;
    } else if (type == TYPE_UINT32) {
        // An unsigned value stops at zero going down: 0 stepped by -1 stays 0, while 5 becomes 4.
        if (direction > 0 || value.u > 0)
            value.u += static_cast<uint32_t>(direction);
    } else if (type == TYPE_FLOAT) {
        // Colours, directions and strings have no step and fall through to the failure below.
        value.f[0] += 0.1f * static_cast<float>(direction);
    } else if (IsEnum(type)) {
        // The next or previous value of the list, wrapping around; the first when the current
        // value is not listed.
        const std::vector<EnumValue>* values = GetEnumValues(type);
        if (!values || values->empty())
            return false;
        const int count = static_cast<int>(values->size());
        int index = -1;
        for (int i = 0; i < count; ++i)
            if ((*values)[static_cast<size_t>(i)].value == value.i)
                index = i;
        // The double modulo wraps negative steps: with 3 values, index 0 and direction -1,
        // ((0-1)%3+3)%3 gives 2, the last. A value listed twice matches its last entry, since the
        // search does not stop early.
        index = index < 0 ? 0 : ((index + direction) % count + count) % count;
        value.i = (*values)[static_cast<size_t>(index)].value;
    } else {
        return false;
    }
    return WriteValue(bar, itemId, value);
}

bool Panels::KeyDown(uint32_t vk, bool allowShortcuts)
{
    // Modifiers are tracked even when shortcuts are off, so a later shortcut sees the keys held.
    m_Modifiers.KeyDown(vk);
    if (!allowShortcuts || vk == 0)
        return false;
    const Shortcut pressed{vk, m_Modifiers.Current()};
    for (const auto& bar : m_Bars) {
        for (const auto& item : bar->items) {
            int direction = 0;
            // The plain key and the increment key both step forwards.
            if (item->key == pressed || item->keyIncr == pressed)
                direction = 1;
            else if (item->keyDecr == pressed)
                direction = -1;
            // The first match in bar order, then item order, wins, and the key counts as taken
            // even if the step fails.
            if (direction != 0) {
                Step(bar->id, item->id, direction);
                return true;
            }
        }
    }
    return false;
}

// A released key only updates the modifier state; shortcuts act on presses alone.
void Panels::KeyUp(uint32_t vk) { m_Modifiers.KeyUp(vk); }

} // namespace devgui
