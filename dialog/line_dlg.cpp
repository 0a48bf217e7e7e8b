#include "dialog/line_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dialog/feeder_dlg.h"
#include "display/background.h"
#include "display/line_view.h"
#include "model/line_numbers.h"
#include "platform/window/dialog_background.h"
#include "platform/window/string_table.h"
#include "res/line_dialog.h"
#include "res/resource.h"

namespace {

// How often the numbers may change while the animation runs.
constexpr unsigned kNumbersPerSecond = 10;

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
    : CDialog(IDD_LINE_DIALOG),
      state_(state),
      owner_(owner),
      picture_(DialogUnitsToPixelsX(kLineDialogTemplate.cx),
               DialogUnitsToPixelsY(kLineDialogTemplate.cy)) {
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
  DrawPicture();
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
  DrawPicture();
  InvalidateChangedTiles();
  // The numbers change at most kNumbersPerSecond times a second while the animation runs:
  // faster nobody can read them, and each new text costs the toolkit a layout and a paint,
  // which keeps the live program within its CPU budget (docs/performance.md). Paused, every
  // frame is a Step and shows its numbers.
  const unsigned period = TimerPeriodMs(kAnimationSpeeds[state_.speedIndex]);
  const unsigned framesPerNumbers = std::max(1u, 1000u / (kNumbersPerSecond * period));
  if (++framesSinceNumbers_ >= framesPerNumbers ||
      owner_.IsDlgButtonChecked(IDC_PAUSE) == BST_CHECKED) {
    framesSinceNumbers_ = 0;
    ShowNumbers();
  }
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

void CLineDlg::DrawPicture() {
  if (!state_.framePainted) {
    return;
  }
  picture_.Fill(kLinePictureRect, state_.background);
  pictureDevice_.SetClip(kLinePictureRect);
  PaintLineView(pictureDevice_, state_.model, state_.frame, owner_);
}

// While the point walks along a standing curve, a frame changes a few tiles around the point;
// repainting and presenting only the tiles in which the picture differs from what the window
// shows keeps the live program within its CPU budget (docs/performance.md).
void CLineDlg::InvalidateChangedTiles() {
  const Bitmap* shown = GetBackBuffer();
  if (shown == nullptr || shown->width() != picture_.width() ||
      shown->height() != picture_.height()) {
    InvalidateRect(&kLinePictureRect, TRUE);
    return;
  }
  const std::uint32_t* mine = picture_.data();
  const std::uint32_t* theirs = shown->data();
  const auto width = static_cast<std::size_t>(picture_.width());
  for (std::int32_t top = kLinePictureRect.top; top < kLinePictureRect.bottom;
       top += Bitmap::kTileHeight) {
    const std::int32_t bottom = std::min(top + Bitmap::kTileHeight, kLinePictureRect.bottom);
    std::int32_t runLeft = -1;  // the first tile of a run of differing tiles in this row
    for (std::int32_t left = kLinePictureRect.left; left < kLinePictureRect.right;
         left += Bitmap::kTileWidth) {
      const std::int32_t right = std::min(left + Bitmap::kTileWidth, kLinePictureRect.right);
      bool differs = false;
      for (std::int32_t y = top; y < bottom && !differs; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left);
        differs = std::memcmp(mine + at, theirs + at,
                              static_cast<std::size_t>(right - left) * sizeof *mine) != 0;
      }
      if (differs && runLeft < 0) {
        runLeft = left;
      } else if (!differs && runLeft >= 0) {
        const RECT run{runLeft, top, left, bottom};
        InvalidateRect(&run, TRUE);
        runLeft = -1;
      }
    }
    if (runLeft >= 0) {
      const RECT run{runLeft, top, kLinePictureRect.right, bottom};
      InvalidateRect(&run, TRUE);
    }
  }
}

void CLineDlg::OnPaint() {
  RasterDevice* device = GetRasterDevice();
  if (device != nullptr && !device->painting()) {
    if (state_.framePainted) {
      // The picture drawn for the frame, over the part of the region it covers.
      device->Settle();
      for (const RECT& r : device->clip().rects()) {
        const RECT part{
            std::max(r.left, kLinePictureRect.left), std::max(r.top, kLinePictureRect.top),
            std::min(r.right, kLinePictureRect.right), std::min(r.bottom, kLinePictureRect.bottom)};
        if (part.left < part.right && part.top < part.bottom) {
          device->bitmap().CopyFrom(picture_, part);
        }
      }
    } else if (state_.background != kDialogBackground) {
      EraseDrawingBackground(*device, kLinePictureRect, state_.background);
    }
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
