#pragma once

// What the tests of the AI assistant through the main window share: the main window with the
// fake service standing for all six services, answers of the services, and the project as
// text.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "ai_assistant_frm.h"
#include "fakeservice.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttdatacontroller.h"
#include "ganttrows.h"
#include "inifiles.h"
#include "main_frm.h"
#include "messages.h"
#include "paths.h"
#include "propertydialogs.h"

inline const TCloudAIService AllServices[] = {TCloudAIService::aiOpenAI, TCloudAIService::aiClaude,
                                              TCloudAIService::aiGemini, TCloudAIService::aiGrok,
                                              TCloudAIService::aiMistral, TCloudAIService::aiDeepSeek};

// An answer of the chat-completion services whose text is AText.
inline QByteArray TextReply(const QString& AText)
{
    const QJsonObject message{{"role", "assistant"}, {"content", AText}};
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", message}}}}}).toJson();
}

inline QString Tasks(int ACount, const char* AStart = "2025-08-11", const char* AEnd = "2025-08-29")
{
    QStringList tasks;
    for (int i = 0; i < ACount; ++i)
        tasks << QStringLiteral(R"({"StartTime":"%1","EndTime":"%2","TaskName":"T%3"})").arg(AStart, AEnd).arg(i);
    return QLatin1Char('[') + tasks.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Every row's cells and bars, and the links: what the user sees of the project.
inline QStringList Project(TGanttChart* AChart)
{
    QStringList lines;
    for (TGanttRow* row : AChart->AbsoluteRows()) {
        QString line;
        for (int c = 0; c < row->CellCount(); ++c)
            line += row->GetGanttCell(c)->Text() + QLatin1Char('|');
        for (int b = 0; b < row->BarCount(); ++b)
            line += QStringLiteral("[%1 %2-%3]")
                        .arg(static_cast<int>(row->GetBar(b)->BarType()))
                        .arg(row->GetBar(b)->StartDate())
                        .arg(row->GetBar(b)->EndDate());
        lines << line;
    }
    lines << QString::number(AChart->DataController()->SaveConnections().size());
    return lines;
}

// The main window, the fake service standing for all six services, and a key for each.
class AiAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        TIniFile ini(OptionIni());
        TCloudAIAPIKeys keys;
        for (TCloudAIService service : AllServices) {
            ini.WriteString("AIServices", ServiceName(service) + "Address", fake.Address("/answer"));
            keys.Key(service) = QStringLiteral("key-") + ServiceName(service);
        }
        ASSERT_TRUE(keys.SaveToFile(AIKeysFileName(), AIKeysPassword()));
        form = std::make_unique<TfrmMain>();
    }
    void TearDown() override
    {
        form.reset();
        QFile::remove(OptionIni());
        QFile::remove(AIKeysFileName());
    }
    static QString OptionIni() { return QDir(ConfigurationFolder()).filePath("Option.ini"); }

    TGanttChart* chart() const { return form->GanttChart1; }

    // Opens the assistant with the ribbon command and lets AUse work in it.
    void InAssistant(const std::function<void(TfrmAI_Assistant&)>& AUse)
    {
        bool opened = false;
        TDialogRunnerGuard runner([&](QDialog* ADialog) {
            auto* window = dynamic_cast<TfrmAI_Assistant*>(ADialog);
            EXPECT_NE(window, nullptr);
            if (window) {
                opened = true;
                window->show();
                AUse(*window);
            }
            return mrOk;
        });
        form->AIAssistantClick();
        EXPECT_TRUE(opened);
    }

    // Sends the prompt to the service of the box's item AItem and waits for the answer.
    void Ask(TfrmAI_Assistant& AWindow, int AItem, const QByteArray& AReply)
    {
        fake.Body = AReply;
        AWindow.ComboBox1->setCurrentIndex(AItem);
        AWindow.Button_Send->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return AWindow.Button_Send->isEnabled(); }, 10000));
    }

    // Presses Generate Tasks and waits until the answer is read and its tasks are in (or the
    // user said no): the reading runs away from the main thread.
    static void Generate(TfrmAI_Assistant& AWindow)
    {
        AWindow.Button_GenerateGanttTasks->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !AWindow.Button_CancelRequest->isEnabled(); }, 120000));
    }

    TScriptedMessageService messages;
    TFakeService fake;
    std::unique_ptr<TfrmMain> form;
};

