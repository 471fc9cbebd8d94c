// The status bar in layer 6 and the frame-rate overlay.
#pragma once

void DrawStatusBar();
void DrawFpsOverlay();
