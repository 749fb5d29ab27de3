#pragma once

namespace host {
class WindowDisplay;
}

// The benchmarks' display: one private Xvfb at 1280 x 720, started on first use and set as DISPLAY;
// null when Xvfb is not installed or did not start.
host::WindowDisplay* BenchDisplay();
