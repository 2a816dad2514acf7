/*
 * Starts a program through QProcess, gives it all of its input and then the end of its stdin,
 * waits for its end and collects both outputs; runTool keeps only stdout, and MissingProgram
 * searches the PATH without running anything.
 */
#include "support/run_tool.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace orvtest {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         const std::string& workingDir, int timeoutMs)
{
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    if (!workingDir.empty())
        p.setWorkingDirectory(QString::fromStdString(workingDir));
    p.start(QString::fromStdString(program), list);
    ProcessResult r;
    // A program that cannot be found or run stops here: exitCode stays -1 and err holds Qt's
    // reason.
    if (!p.waitForStarted(timeoutMs)) {
        r.err = p.errorString().toStdString();
        return r;
    }
    p.write(input.data(), static_cast<qint64>(input.size()));
    // Without the end of input, a program that reads stdin to its end would wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        // Killed and then waited for, so that the child has ended before p is destroyed.
        p.kill();
        p.waitForFinished();
        r.err = "no end within " + std::to_string(timeoutMs) + " ms";
        return r;
    }
    // A crash or a kill gives -1, whatever code it left.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

std::string runTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs)
{
    const ProcessResult r = RunProgram(program, args, {}, {}, timeoutMs);
    if (r.exitCode != 0)
        return "<" + program + " failed: " + r.err + ">";
    return r.out;
}

std::string MissingProgram(const std::string& program)
{
    if (!QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty())
        return {};
    return program + " is not installed (./dev installs it)";
}

} // namespace orvtest
