#include "dialog/feeder_dlg.h"

#include <chrono>

#include "dialog/accessible_texts.h"
#include "display/background.h"
#include "display/wave_kind.h"
#include "model/animation_clock.h"
#include "platform/window/dialog_template.h"
#include "platform/window/winapp.h"
#include "res/feeder_dialog.h"
#include "res/resource.h"
#include "text/number_text.h"

// The layer erases the dialog to its face before OnPaint draws, and OnPaint erases the drawing
// area again only for another background: by default both are one colour.
static_assert(kDialogBackground == kDrawingBackground);

namespace {

// The parameter fields, in the order initialisation writes them and Apply reads them.
struct ParameterField {
  int id;
  float WaveModel::*field;
};
constexpr ParameterField kParameterFields[] = {
    {IDC_EDIT_UF, &WaveModel::incidentAmplitude},
    {IDC_EDIT_UR, &WaveModel::reflectedAmplitude},
    {IDC_EDIT_PHASE, &WaveModel::antinodeDistance},
};

// A steady clock in milliseconds, for the ticks' due times.
double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFeederDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_APPLY, &CFeederDlg::OnApply)
ON_BN_CLICKED(IDC_STEP, &CFeederDlg::OnStep)
ON_COMMAND(ID_VIEW_LINE, &CFeederDlg::OnViewLine)
END_MESSAGE_MAP()

CFeederDlg::CFeederDlg(FeederState& state, CWnd* parent)
    : CDialog(IDD_FEEDER_DIALOG, parent), state_(state), line_(state, *this) {
  m_hIcon = LoadIconResource(IDR_MAINFRAME);
}

CFeederDlg::~CFeederDlg() = default;

unsigned CFeederDlg::IsDlgButtonChecked(int id) const {
  // The qualified name reaches the base class's lookup; unqualified, this override would call
  // itself without end.
  return CDialog::IsDlgButtonChecked(id);
}

void CFeederDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  StartAnimationTimer();
  state_.redrawRect = RECT{0, 0, 600, 400};
  state_.model.UpdateReversalThreshold();
}

BOOL CFeederDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const ParameterField& parameter : kParameterFields) {
    FormatGeneral(static_cast<double>(state_.model.*parameter.field), state_.formatBuffer,
                  sizeof state_.formatBuffer);
    SetDlgItemText(parameter.id, state_.formatBuffer);
  }
  for (const int box : kWaveBoxIds) {
    CheckDlgButton(box, BST_CHECKED);
  }
  state_.model.ResetPhases();
  SetFeederAccessibleTexts(*this);
  SetAccelerators(kFeederAccelerators);
  return TRUE;
}

void CFeederDlg::OnPaint() {
  RasterDevice* device = GetRasterDevice();
  if (device != nullptr && state_.background != kDialogBackground) {
    EraseDrawingBackground(*device, state_.redrawRect, state_.background);
  }
  CPaintDC dc(this);
  if (PaintFrame(dc, state_.model, state_.history, *this, &state_.frame) == FrameResult::Drawn) {
    state_.framePainted = true;
    line_.ShowFrame();
  }
  CDialog::OnPaint();
}

HCURSOR CFeederDlg::OnQueryDragIcon() {
  return m_hIcon;
}

void CFeederDlg::OnTimer(UINT_PTR /*timerId*/) {
  const AnimationSpeed speed = kAnimationSpeeds[state_.speedIndex];
  if (!HasWholePeriod(speed)) {
    SetTimer(ANIMATION_TIMER_ID, tickSchedule_.Next(NowMs()), nullptr);
  }
  // Asked for at start: once the dialog is shown and placed, so that it opens beside it.
  if (state_.lineWindowAtStart) {
    state_.lineWindowAtStart = false;
    line_.Open(false);  // the dialog keeps the keyboard, as it has without the line window
  }
  if (!RunTick(state_.model, IsDlgButtonChecked(IDC_PAUSE) != 0,
               [this] { InvalidateRect(&state_.redrawRect, TRUE); })) {
    line_.ShowPendingFrame();  // paused: the line window catches up with the last frame
  }
}

void CFeederDlg::SetSpeed(std::size_t index) {
  if (index >= kAnimationSpeeds.size()) {
    return;
  }
  state_.speedIndex = index;
  StartAnimationTimer();
}

void CFeederDlg::StartAnimationTimer() {
  SetTimer(ANIMATION_TIMER_ID, tickSchedule_.Start(kAnimationSpeeds[state_.speedIndex], NowMs()),
           nullptr);
}

void CFeederDlg::SetBackground(COLORREF colour) {
  state_.background = colour;
}

void CFeederDlg::OnApply() {
  for (std::size_t i = 0; i < std::size(kParameterFields); ++i) {
    const ParameterField& parameter = kParameterFields[i];
    GetDlgItemText(parameter.id, state_.fieldText);
    state_.fieldNotes[i] = NoteFieldReading(state_.fieldText, state_.model.*parameter.field);
    ScanFloat(state_.fieldText, state_.model.*parameter.field);
  }
  state_.model.ResetPhases();
  state_.model.UpdateReversalThreshold();
}

void CFeederDlg::OnStep() {
  RequestStep(state_.model);
}

void CFeederDlg::OnViewLine() {
  line_.Open();
}
