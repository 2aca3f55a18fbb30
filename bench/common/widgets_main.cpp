/*
 * Entry point of the widget benchmark binary; all work is in RunWidgetBenchmarks.
 */
#include "widgetsbench.h"

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
