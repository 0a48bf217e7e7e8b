#include "dialog/line_dlg.h"

#include "dialog/feeder_dlg.h"
#include "display/background.h"
#include "display/line_view.h"
#include "model/line_numbers.h"
#include "platform/window/dialog_background.h"
#include "platform/window/string_table.h"
#include "res/line_dialog.h"
#include "res/resource.h"

namespace {

// The speed boxes, in the order of kAnimationSpeeds.
constexpr std::array<int, kAnimationSpeeds.size()> kSpeedBoxIds{
    IDC_SPEED_1_8, IDC_SPEED_1_4, IDC_SPEED_1_2, IDC_SPEED_1, IDC_SPEED_2};

static_assert(kLinePictureRect.right - kLinePictureRect.left == kLineViewWidth &&
                  kLinePictureRect.bottom - kLinePictureRect.top == kLineViewHeight,
              "the window paints the picture feeder-export writes, at its size");

}  // namespace

BEGIN_MESSAGE_MAP(CLineDlg, CDialog)
ON_WM_PAINT()
ON_BN_CLICKED(IDC_SPEED_1_8, &CLineDlg::OnSpeedBox<0>)
ON_BN_CLICKED(IDC_SPEED_1_4, &CLineDlg::OnSpeedBox<1>)
ON_BN_CLICKED(IDC_SPEED_1_2, &CLineDlg::OnSpeedBox<2>)
ON_BN_CLICKED(IDC_SPEED_1, &CLineDlg::OnSpeedBox<3>)
ON_BN_CLICKED(IDC_SPEED_2, &CLineDlg::OnSpeedBox<4>)
END_MESSAGE_MAP()

CLineDlg::CLineDlg(FeederState& state, CFeederDlg& owner)
    : CDialog(IDD_LINE_DIALOG), state_(state), owner_(owner) {
  for (std::string& text : shown_) {
    text.reserve(texts_.text(0).capacity());
  }
}

CLineDlg::~CLineDlg() = default;

void CLineDlg::Open() {
  if (IsOpen()) {
    BringToFront();
    return;
  }
  Create(&owner_);
}

bool CLineDlg::IsOpen() const {
  return GetBackend() != nullptr && !ended();
}

BOOL CLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::string& text : shown_) {
    text.clear();
  }
  ShowSpeed();
  ShowNumbers();
  SetPaintedAreaAccessibleText(kLinePictureRect, LoadStringResource(IDS_LINE_DRAWING_NAME),
                               LoadStringResource(IDS_LINE_DRAWING_DESCRIPTION));
  return TRUE;
}

void CLineDlg::ShowFrame() {
  if (!IsOpen()) {
    return;
  }
  InvalidateRect(&kLinePictureRect, TRUE);
  ShowNumbers();
}

void CLineDlg::ShowNumbers() {
  if (!state_.framePainted) {
    return;  // no frame yet: the texts stay empty
  }
  texts_.Compose(ComputeLineNumbers(state_.model, state_.frame), state_.model, state_.fieldNotes);
  // Only a text that changed goes to its control: an unchanged one is not set (nor announced)
  // again.
  for (std::size_t i = 0; i < kLineTextIds.size(); ++i) {
    if (texts_.text(i) != shown_[i]) {
      shown_[i] = texts_.text(i);
      SetDlgItemText(kLineTextIds[i], shown_[i].c_str());
    }
  }
}

void CLineDlg::OnPaint() {
  RasterDevice* device = GetRasterDevice();
  if (device != nullptr && state_.background != kDialogBackground) {
    EraseDrawingBackground(*device, kLinePictureRect, state_.background);
  }
  CPaintDC dc(this);
  if (state_.framePainted) {
    PaintLineView(dc, state_.model, state_.frame, owner_);
  }
  CDialog::OnPaint();
}

void CLineDlg::OnOK() {
  OnCancel();
}

void CLineDlg::OnCancel() {
  EndDialog(IDCANCEL);
}

void CLineDlg::SelectSpeed(std::size_t index) {
  owner_.SetSpeed(index);
  ShowSpeed();
}

void CLineDlg::ShowSpeed() {
  for (std::size_t i = 0; i < kSpeedBoxIds.size(); ++i) {
    CheckDlgButton(kSpeedBoxIds[i], i == state_.speedIndex ? BST_CHECKED : BST_UNCHECKED);
  }
}
