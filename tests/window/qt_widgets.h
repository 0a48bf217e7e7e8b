// The Qt widgets behind a window of the layer, for tests that drive it on the desktop like a
// user. Each is null (or 0) when the window or the control does not exist.
#pragma once

class CWnd;
class QWidget;

QWidget* WindowWidget(const CWnd& wnd);
QWidget* ControlWidget(const CWnd& wnd, int id);
// The id of the control a widget is, or 0.
int ControlIdOf(const CWnd& wnd, const QWidget* widget);
// The stand-in that carries the painted area's names.
QWidget* PaintedAreaWidget(const CWnd& wnd);
