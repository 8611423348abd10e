/*
 * Drives a FileBrowser from Dear ImGui widgets. Request starts the browser and keeps the callback,
 * and Update draws the dialog each frame. The widgets pass clicks and typing into the browser's
 * Select, Confirm, Cancel and AnswerOverwrite. Every Update that draws ends in Finish, which reads
 * the browser's outcome and, once it is Chosen or Cancelled, closes the dialog before handing the
 * answer to the callback. A question request skips the window and draws only the modal popup.
 * m_Showing gates each Update and refuses a second request until the first is answered or
 * dismissed.
 */
#include "platform/dialogs/ImGuiFileDialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace dialogs {

namespace {

// The popup's identity ("###"), whatever its title says.
const char* const kQuestionPopup = "###Question";

} // namespace

bool ImGuiFileDialogs::Request(const FileDialogRequest& request, FileDialogCallback callback)
{
    // The showing dialog and its callback are left untouched; the new request's callback is
    // dropped with the call.
    if (m_Showing)
        return false;
    m_Browser.Start(request);
    m_Callback = std::move(callback);
    m_Showing = true;
    // The path field takes keyboard focus in the first frame it is drawn, once per request.
    m_FocusPath = true;
    return true;
}

void ImGuiFileDialogs::Dismiss()
{
    m_Showing = false;
    m_Callback = nullptr;
}

void ImGuiFileDialogs::Update()
{
    // Without an ImGui context nothing is drawn and no answer is delivered, so the dialog stays
    // showing.
    if (!m_Showing || !ImGui::GetCurrentContext())
        return;
    // DrawReplaceQuestion opens the popup whenever the browser's outcome is AskOverwrite, so a
    // question needs no window around it.
    if (m_Browser.GetRequest().kind == FileDialogKind::Question) {
        DrawReplaceQuestion();
        Finish();
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Centred on the display, with pivot 0.5, 0.5, and sized 520 by 380 only when the window
    // appears, so the user's moves and resizes last while it stays open.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(520.0f, 380.0f), ImGuiCond_Appearing);
    // "###" keeps one window identity whatever the title says.
    const std::string title = m_Browser.GetRequest().title + "###FileDialog";
    bool open = true;
    if (ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoCollapse)) {
        ImGui::TextUnformatted(m_Browser.GetDirectory().c_str());
        DrawListing();
        DrawPathRow();
        if (!m_Browser.GetMessage().empty())
            ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "%s", m_Browser.GetMessage().c_str());
        DrawReplaceQuestion();
    }
    ImGui::End();
    // Closing the window with its title-bar button counts as Cancel.
    if (!open)
        m_Browser.Cancel();
    Finish();
}

void ImGuiFileDialogs::DrawListing()
{
    // This leaves room below the listing for the path row, the message line and the popup's row,
    // using two frame rows plus one text line, passed as a negative child height.
    const float rowsBelow = ImGui::GetFrameHeightWithSpacing() * 2.0f + ImGui::GetTextLineHeightWithSpacing();
    if (ImGui::BeginChild("Listing", ImVec2(0.0f, -rowsBelow), true)) {
        const std::vector<DirectoryEntry>& entries = m_Browser.GetEntries();
        size_t clicked = entries.size();
        bool doubleClicked = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const DirectoryEntry& entry = entries[i];
            const std::string label =
                (entry.directory ? "[" + entry.name + "]" : entry.name) + "##" + std::to_string(i);
            // A file is highlighted when the typed path equals its name, so typing a name in the
            // field selects its row too.
            const bool selected = !entry.directory && entry.name == m_Browser.TypedPath();
            if (ImGui::Selectable(label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
                clicked = i;
                doubleClicked = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
            }
        }
        // Acted on after the loop: entering a folder replaces the listing being walked.
        if (clicked < entries.size()) {
            // This is read before Select, since entering a folder refreshes the listing that
            // entries refers to.
            const bool file = !entries[clicked].directory;
            m_Browser.Select(clicked);
            // A double-click on a file is Select followed by OK. A folder is already entered by
            // the Select of a single click.
            if (file && doubleClicked)
                m_Browser.Confirm();
        }
    }
    ImGui::EndChild();
}

void ImGuiFileDialogs::DrawPathRow()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    // These are the two buttons' widths: each text, two frame paddings each, and the spacing
    // before each. The negative item width gives the field the rest of the row.
    const float buttons = ImGui::CalcTextSize("Cancel").x + ImGui::CalcTextSize("OK").x + style.FramePadding.x * 4.0f +
                          style.ItemSpacing.x * 2.0f;
    ImGui::SetNextItemWidth(-buttons);
    if (m_FocusPath) {
        ImGui::SetKeyboardFocusHere();
        m_FocusPath = false;
    }
    const bool entered = ImGui::InputText("##Path", &m_Browser.TypedPath(), ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    // Enter in the field acts as OK.
    if (ImGui::Button("OK") || entered)
        m_Browser.Confirm();
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
        m_Browser.Cancel();
}

void ImGuiFileDialogs::DrawReplaceQuestion()
{
    const FileDialogRequest& request = m_Browser.GetRequest();
    // The shared "###" identity lets OpenPopup and IsPopupOpen on kQuestionPopup find the popup
    // whether it carries the request's title or "Replace file?".
    const std::string title =
        (request.kind == FileDialogKind::Question ? request.title : std::string("Replace file?")) + kQuestionPopup;
    // The popup is opened only when not already open. After an answer the outcome leaves
    // AskOverwrite, so it is not reopened.
    if (m_Browser.GetOutcome() == FileBrowser::Outcome::AskOverwrite && !ImGui::IsPopupOpen(kQuestionPopup))
        ImGui::OpenPopup(kQuestionPopup);
    // This fails whenever the popup is not open, which is the usual case while the listing is
    // shown.
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::TextUnformatted(m_Browser.GetQuestion().c_str());
    const bool yes = ImGui::Button("Yes");
    ImGui::SameLine();
    const bool no = ImGui::Button("No");
    if (yes || no) {
        m_Browser.AnswerOverwrite(yes);
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void ImGuiFileDialogs::Finish()
{
    const FileBrowser::Outcome outcome = m_Browser.GetOutcome();
    // Pending and AskOverwrite keep the dialog showing for later frames.
    if (outcome != FileBrowser::Outcome::Chosen && outcome != FileBrowser::Outcome::Cancelled)
        return;
    FileDialogAnswer answer;
    answer.chosen = outcome == FileBrowser::Outcome::Chosen;
    answer.path = m_Browser.GetChosenPath();
    // Closed before the call, so the callback may request the next dialog.
    FileDialogCallback callback = std::move(m_Callback);
    Dismiss();
    if (callback)
        callback(answer);
}

} // namespace dialogs
