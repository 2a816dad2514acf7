/*
 * Maps form class names to actions on the main window, so that forms can be opened by name.
 * Openers holds a table pairing each class with a lambda that runs the registry's form with the
 * main window's records or current camera. OpenEditorForm runs the matching entry, and
 * EditorFormClasses lists the table in its order. CurrentCameraFolder resolves the mask editor's
 * folder and refuses camera names from the host that could leave the data folder.
 */
#include "app/program/editor_openers.h"

#include "app/dialogs/alarm_schedule.h"
#include "app/dialogs/alarmedit.h"
#include "app/dialogs/defcamtype.h"
#include "app/dialogs/ledcolors.h"
#include "app/dialogs/ftpsettingdlg.h"
#include "app/dialogs/maskedit.h"
#include "app/dialogs/patrol_schedule_edit.h"
#include "app/dialogs/percamftpdlg.h"
#include "app/dialogs/schedule_edit.h"
#include "app/form_registry.h"
#include "app/main/orvmain.h"
#include "platform/files/join_path.h"
#include "remote/cameras/camera_folder.h"

#include <functional>

namespace orv {

namespace {

// The camera whose picture the main window shows, or nullptr.
const tremotewebcam* CurrentCameraOf(const Torvmain& main)
{
    const tremotewebcammanager* manager = main.Manager();
    // Camera numbers start at 1: no manager, a number below 1 or one beyond the manager's count
    // gives nullptr.
    if (!manager || main.CurrentCamera() < 1 || main.CurrentCamera() > manager->GetCount())
        return nullptr;
    return manager->GetCamera(main.CurrentCamera());
}

// Returns the form the registry holds for F.
template <class F> F& Form() { return FormRegistry::Instance().Get<F>(); }

struct Opener {
    const char* formClass;
    std::function<void(Torvmain&)> open;
};

const std::vector<Opener>& Openers()
{
    // A function-local static, built on the first call and kept for the rest of the run; its order
    // is the order EditorFormClasses reports.
    static const std::vector<Opener> openers = {
        {"Tdefcamtype", [](Torvmain&) { Form<Tdefcamtype>().Execute(); }},
        {"Tschedule_edit", [](Torvmain&) { Form<Tschedule_edit>().Execute(); }},
        {"Tmaskedit",
         [](Torvmain& main) {
             const std::string folder = CurrentCameraFolder(main);
             // An empty folder means the current camera's name was refused, so the editor is not
             // opened.
             if (folder.empty()) {
                 gui::MessageDlg("The camera's name does not name a folder: no mask can be edited for it",
                                 gui::TMsgDlgType::mtError, gui::mbOK);
                 return;
             }
             const tremotewebcam* camera = CurrentCameraOf(main);
             // The byte that turns the camera's recordings upside down turns its picture here.
             const bool halfTurn = camera && camera->Record().PlayerByte() != 0;
             // The mask editor gets the folder and the camera's last picture, lastpic.jpg, inside
             // it.
             Form<Tmaskedit>().Execute(folder, JoinPath(folder, "lastpic.jpg"), halfTurn);
         }},
        {"Talarm_schedule", [](Torvmain&) { Form<Talarm_schedule>().Execute(); }},
        {"Talarmedit", [](Torvmain& main) { Form<Talarmedit>().Execute(main.GALMSET); }},
        {"Tftpsettingdlg", [](Torvmain& main) { main.FTPSettings1Click(nullptr); }},
        {"Tpercamftpdlg", [](Torvmain&) { Form<Tpercamftpdlg>().Execute(); }},
        {"Tpatrol_schedule_edit", [](Torvmain&) { Form<Tpatrol_schedule_edit>().Execute(); }},
        // Shown beside the main window, not modal.
        {"Tledcolors", [](Torvmain&) { Form<Tledcolors>().show(); }},
        // As its hidden "cambar" button opens it (a bar already open stays).
        {"Tquickbar",
         [](Torvmain& main) {
             if (!main.CameraBar())
                 main.Button2Click(main.Button2);
         }},
    };
    return openers;
}

} // namespace

std::string CurrentCameraFolder(const Torvmain& main)
{
    const tremotewebcam* camera = CurrentCameraOf(main);
    if (!camera)
        return main.DataFolderPath();
    // The name comes from the host: it must stay one folder under the data folder.
    const std::string name = camera->Record().Name();
    // An empty name, a dot name, or one containing a slash or NUL could name something other than
    // a single folder under the data folder, so it gets an empty result that callers must check.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos
        || name.find('\0') != std::string::npos)
        return "";
    return GetCameraFolder({"", main.Manager()->DataFolder(), name});
}

bool OpenEditorForm(const std::string& formClass, Torvmain& main)
{
    // The class names in the table are distinct, so the first match is the only one.
    for (const Opener& opener : Openers()) {
        if (formClass == opener.formClass) {
            opener.open(main);
            return true;
        }
    }
    return false;
}

std::vector<std::string> EditorFormClasses()
{
    std::vector<std::string> classes;
    for (const Opener& opener : Openers())
        classes.emplace_back(opener.formClass);
    return classes;
}

} // namespace orv
