#pragma once

#include <QString>
#include <gtest/gtest.h>

#include "stylemanager.h"

// Runs ACheck(style index) under each dark style, then goes back to the style before.
template <class TCheck>
void InEveryDarkStyle(TCheck ACheck)
{
    const QString before = TStyleManager::ActiveStyleName();
    int seen = 0;
    for (int style = 0; style < TStyleManager::StyleNames().size(); ++style) {
        if (!TStyleManager::IsDarkStyle(style))
            continue;
        const QString name = TStyleManager::StyleNames().value(style);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(TStyleManager::TrySetStyle(name));
        ACheck(style);
        ++seen;
    }
    EXPECT_GT(seen, 0);
    TStyleManager::TrySetStyle(before.isEmpty() ? QStringLiteral("Windows10") : before);
}
