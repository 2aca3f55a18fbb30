#pragma once

#include <QStringList>

// Every colour identifier of the colour table ("clBlack" ... ), in its order: the colour names
// a colour box offers.
QStringList ColorIdentNames();
