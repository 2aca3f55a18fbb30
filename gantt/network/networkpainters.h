#pragma once

// Hands the painters of the PERT, DCA and AOA views to every chart drawer made afterwards.
// The application calls it once at start-up, before it creates a chart; calling it again does
// no harm.
void RegisterNetworkPainters();
