#include "dialog/line_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "dialog/feeder_dlg.h"
#include "display/background.h"
#include "display/line_view.h"
#include "model/line_numbers.h"
#include "platform/texts/string_table.h"
#include "platform/window/dialog_template.h"
#include "res/line_dialog.h"
#include "res/resource.h"

namespace {

// How often the picture and the numbers may change while the animation runs.
constexpr unsigned kPicturesPerSecond = 20;
constexpr unsigned kNumbersPerSecond = 5;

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
  // At most one run per tile: a picture allocates nothing.
  const auto tiles = static_cast<std::size_t>((kLinePictureRect.right / Bitmap::kTileWidth + 1) *
                                              (kLinePictureRect.bottom / Bitmap::kTileHeight + 1));
  lastDrawn_.reserve(tiles);
  erased_.reserve(tiles);
  for (std::string& text : shown_) {
    text.reserve(texts_.text(0).capacity());
  }
}

CLineDlg::~CLineDlg() = default;

void CLineDlg::Open(bool activate) {
  if (IsOpen()) {
    if (activate) {
      BringToFront();
    }
    return;
  }
  Create(&owner_, activate ? TRUE : FALSE);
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

// A second window repainted at the dialog's 40 frames a second would cost the toolkit as much
// again as the dialog does: while the animation runs, the picture follows at most 20 frames a
// second and the numbers at most 5 (faster nobody can read them), which keeps the live
// program within its CPU budget (docs/performance.md). Each picture shown is the frame's own.
// Paused, every frame is a Step and is shown whole.
void CLineDlg::ShowFrame() {
  if (!IsOpen()) {
    return;
  }
  const bool paused = owner_.IsDlgButtonChecked(IDC_PAUSE) == BST_CHECKED;
  picturePending_ = numbersPending_ = true;
  if (paused || ++framesSincePicture_ >=
                    FramesPerShowing(kAnimationSpeeds[state_.speedIndex], kPicturesPerSecond)) {
    ShowPicture();
  }
  if (paused || ++framesSinceNumbers_ >=
                    FramesPerShowing(kAnimationSpeeds[state_.speedIndex], kNumbersPerSecond)) {
    ShowNumbers();
  }
}

void CLineDlg::ShowPendingFrame() {
  if (!IsOpen()) {
    return;
  }
  if (picturePending_) {
    ShowPicture();
  }
  if (numbersPending_) {
    ShowNumbers();
  }
}

void CLineDlg::ShowPicture() {
  picturePending_ = false;
  framesSincePicture_ = 0;
  DrawPicture();
  InvalidateChangedTiles();
}

void CLineDlg::ShowNumbers() {
  numbersPending_ = false;
  framesSinceNumbers_ = 0;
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

// A paint of the line view costs little; erasing and comparing all of its 152,000 pixels at
// every frame shown costs more. So only the tiles the last picture drew on are erased (every
// other pixel still holds the background), and only those and the ones this picture draws on
// are compared with what the window shows; the window repaints and presents only the tiles
// that differ. While the point walks along a standing curve that is a few tiles around the
// point: what keeps the live program within its CPU budget (docs/performance.md).
void CLineDlg::DrawPicture() {
  if (!state_.framePainted) {
    return;
  }
  if (!pictureStarted_) {
    picture_.Fill(kLinePictureRect, state_.background);
    lastDrawn_.clear();
    pictureStarted_ = true;
  }
  for (const RECT& run : lastDrawn_) {
    picture_.Fill(run, state_.background);
  }
  erased_.swap(lastDrawn_);
  picture_.ClearChanged();
  pictureDevice_.SetClip(kLinePictureRect);
  PaintLineView(pictureDevice_, state_.model, state_.frame, owner_);
  lastDrawn_.clear();
  picture_.ForEachChanged(kLinePictureRect, [this](const RECT& run) { lastDrawn_.push_back(run); });
}

void CLineDlg::InvalidateChangedTiles() {
  const Bitmap* shown = GetBackBuffer();
  if (shown == nullptr || shown->width() != picture_.width() ||
      shown->height() != picture_.height()) {
    InvalidateRect(&kLinePictureRect, TRUE);
    return;
  }
  for (const std::vector<RECT>* runs : {&erased_, &lastDrawn_}) {
    for (const RECT& run : *runs) {
      InvalidateDiffering(*shown, run);
    }
  }
}

// run: whole tiles of one row of tiles.
void CLineDlg::InvalidateDiffering(const Bitmap& shown, const RECT& run) {
  const std::uint32_t* mine = std::as_const(picture_).data();  // the const one: no tile marked
  const std::uint32_t* theirs = shown.data();
  const auto width = static_cast<std::size_t>(picture_.width());
  std::int32_t runLeft = -1;  // the first tile of a run of differing tiles
  for (std::int32_t left = run.left; left < run.right; left += Bitmap::kTileWidth) {
    const std::int32_t right = std::min(left + Bitmap::kTileWidth, run.right);
    bool differs = false;
    for (std::int32_t y = run.top; y < run.bottom && !differs; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left);
      differs = std::memcmp(mine + at, theirs + at,
                            static_cast<std::size_t>(right - left) * sizeof *mine) != 0;
    }
    if (differs && runLeft < 0) {
      runLeft = left;
    } else if (!differs && runLeft >= 0) {
      const RECT part{runLeft, run.top, left, run.bottom};
      InvalidateRect(&part, TRUE);
      runLeft = -1;
    }
  }
  if (runLeft >= 0) {
    const RECT part{runLeft, run.top, run.right, run.bottom};
    InvalidateRect(&part, TRUE);
  }
}

void CLineDlg::OnPaint() {
  RasterDevice* device = GetRasterDevice();
  if (device != nullptr && !device->painting()) {
    if (state_.framePainted) {
      // The picture drawn for the frame, over the part of the region it covers.
      device->Settle();
      for (const RECT& r : device->clip().rects()) {
        device->bitmap().CopyFrom(picture_, IntersectRect(r, kLinePictureRect));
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
