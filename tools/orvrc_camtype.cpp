// orvrc-camtype: writes and shows camera-type files ("*.CDF") for scripts
// (the demo), by field name, through the record code of the client. Not a
// feature for users: the client's own editor is "Define Camera Type".
//
//   orvrc-camtype save FOLDER name="Sim PTZ" panleft=/ptz?left presets=4
//   orvrc-camtype show FILE
//
// "save" starts from an empty record, sets the fields named and writes it
// to FOLDER under the file name the editor would give the type (printed).
#include "camtype/camera_type_fields.h"
#include "platform/files/join_path.h"
#include "remote/cameras/camera_type_file.h"
#include "tool_options.h"

#include <exception>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "usage: orvrc-camtype save FOLDER name=value...\n"
           "       orvrc-camtype show FILE\n"
           "fields:\n";
    for (const orvtools::NamedField& f : orvtools::CameraTypeFields())
        out << "  " << f.name << "\t" << f.meaning << "\n";
}

int Show(const std::string& path)
{
    const orv::CameraTypeRecord record = orv::ReadCameraTypeFile(path);
    for (const orvtools::NamedField& f : orvtools::CameraTypeFields())
        std::cout << f.name << "=" << orvtools::ShowCameraTypeField(record, f.name) << "\n";
    return 0;
}

int Save(const std::string& folder, int count, char** assignments)
{
    orv::CameraTypeRecord record;
    for (int i = 0; i < count; ++i) {
        const std::string error = orvtools::SetCameraTypeField(record, assignments[i]);
        if (!error.empty()) {
            std::cerr << "orvrc-camtype: " << error << "\n";
            PrintUsage(std::cerr);
            return 2;
        }
    }
    const std::string fileName = orv::CameraTypeFileName(record.Name());
    if (fileName.empty()) {
        std::cerr << "orvrc-camtype: the type needs a name that gives a file name\n";
        return 2;
    }
    const std::string path = orv::JoinPath(folder, fileName);
    orv::WriteCameraTypeFile(path, record);
    std::cout << path << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ostringstream usage;
    PrintUsage(usage);
    const orvtools::ToolOptions tool("orvrc-camtype", usage.str());
    const std::vector<std::string> words = tool.Operands(argc, argv);
    const std::string command = words.empty() ? "" : words[0];
    if (command != "show" && command != "save")
        tool.Fail(command.empty() ? "give save or show" : "unknown command " + command);
    if (command == "show" && words.size() != 2)
        tool.Fail("give one FILE");
    if (command == "save" && words.size() < 3)
        tool.Fail("give FOLDER and at least one field");
    try {
        return command == "show" ? Show(argv[2]) : Save(argv[2], argc - 3, argv + 3);
    } catch (const std::exception& e) {
        std::cerr << "orvrc-camtype: " << e.what() << "\n";
        return 1;
    }
}
