// A library that has the gauge library's file name but no gauge factory.
extern "C" __attribute__((visibility("default"))) int fillgauge_fixture_marker()
{
    return 1;
}
