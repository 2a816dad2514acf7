#include "support/run_tool.h"

#include <QProcess>
#include <QStringList>

namespace orvtest {

std::string runTool(const std::string& program, const std::vector<std::string>& args, int timeoutMs)
{
    QStringList list;
    for (const std::string& a : args)
        list << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromStdString(program), list);
    if (!p.waitForStarted(timeoutMs))
        return "<" + program + " failed: " + p.errorString().toStdString() + ">";
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return "<" + program + " failed: no end within " + std::to_string(timeoutMs) + " ms>";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "<" + program + " failed: " + p.readAllStandardError().toStdString() + ">";
    return p.readAllStandardOutput().toStdString();
}

} // namespace orvtest
