#pragma once

// What the benchmarks of opening project files through the main window share: the generated
// files, the shown window and its paint, and the command of a child process of their own.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

#include "ganttchart.h"
#include "ganttprojectfile.h"
#include "imagelist.h"
#include "main_frm.h"
#include "messages.h"
#include "plannernetwork.h"

// The file AName of a generated project of ARows rows, changed by AChange when given; written
// once per name.
inline QString PlannerFile(const QString& AName, int ARows, const std::function<void(TGanttChart&)>& AChange = {})
{
    static auto* folder = new QTemporaryDir;
    static auto* files = new std::map<QString, QString>;
    QString& path = (*files)[AName];
    if (path.isEmpty()) {
        TImageList images;
        TGanttChart chart;
        plannernet::Build(chart, ARows);
        if (AChange)
            AChange(chart);
        path = QDir(folder->path()).filePath(AName);
        TGanttProjectFile(&chart, &images).SaveToFile(path, false);
    }
    return path;
}

// The main window shown at the size the benchmarks use, its messages answered by script (a
// refused open reports in Messages.Asked instead of waiting on a box).
struct TBenchWindow {
    TScriptedMessageService Messages;
    TfrmMain Window;

    TBenchWindow()
    {
        Window.resize(1600, 900);
        Window.show();
    }
};

// The window painted as the screen shows it: into its back buffer, with no grab kept beside.
inline void PaintWindow(QWidget& AWindow)
{
    QCoreApplication::processEvents();
    AWindow.repaint();
    QCoreApplication::processEvents();
}

// The command that runs this benchmark again as a child with AOption followed by APath.
inline std::string ChildCommand(const char* AOption, const QString& APath)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    return std::string(self, std::max<ssize_t>(n, 0)) + " " + AOption + QFile::encodeName(APath).toStdString();
}
