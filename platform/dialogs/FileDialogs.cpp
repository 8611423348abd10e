/*
 * The three typed requests stamp their kind onto a copy of the request and pass it to the
 * service's Request. The service in use lives in one function-local static that is created on
 * first use, and SetFileDialogs replaces it, which destroys the old service.
 */
#include "platform/dialogs/FileDialogs.h"

#include "platform/dialogs/ImGuiFileDialogs.h"

namespace dialogs {

namespace {

std::unique_ptr<FileDialogService>& Installed()
{
    static std::unique_ptr<FileDialogService> service;
    return service;
}

} // namespace

bool FileDialogService::RequestOpen(FileDialogRequest request, FileDialogCallback callback)
{
    request.kind = FileDialogKind::Open;
    return Request(request, std::move(callback));
}

bool FileDialogService::RequestSave(FileDialogRequest request, FileDialogCallback callback)
{
    request.kind = FileDialogKind::Save;
    return Request(request, std::move(callback));
}

bool FileDialogService::RequestQuestion(FileDialogRequest request, FileDialogCallback callback)
{
    request.kind = FileDialogKind::Question;
    return Request(request, std::move(callback));
}

FileDialogService& GetFileDialogs()
{
    std::unique_ptr<FileDialogService>& service = Installed();
    // A null service, never set or installed as null, is replaced here by a new ImGui browser.
    if (!service)
        service = std::make_unique<ImGuiFileDialogs>();
    return *service;
}

void SetFileDialogs(std::unique_ptr<FileDialogService> service) { Installed() = std::move(service); }

} // namespace dialogs
