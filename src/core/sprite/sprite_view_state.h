#pragma once

#include <cstdint>
#include <vector>

namespace quilmark {

// The header values of the picture in one box of the grid, in the order the icon data window
// lists them.
struct IconDataRecord {
    std::int32_t Cols = 0;
    std::int32_t Rows = 0;
    std::int32_t ColStart = 0;
    std::int32_t ColEnd = 0;
    std::int32_t RowStart = 0;
    std::int32_t RowEnd = 0;
};

inline constexpr int kIconDataSlots = 9999;  // slots 1 to 9999; a series never needs more

inline constexpr int kFirstBoxLeft = 200;  // screen units from the frame's left edge
inline constexpr int kFirstBoxTop = 800;   // below the frame's buttons and fields
inline constexpr int kCellGap = 15;

// Where the next box of a series goes, in screen units from the frame's top-left corner.
struct GridLayout {
    std::int32_t NextLeft = kFirstBoxLeft;
    std::int32_t NextTop = kFirstBoxTop;
    std::int32_t CellGap = kCellGap;
    std::int32_t RowHeight = 0;
};

// What the grid's boxes hold.
enum class GridContent { Nothing, Series, PaletteChart };

// The state of the picture view shared by the series, navigation, animation, entry selection
// and the icon data window. Picture and box numbers count from 1.
struct SpriteViewState {
    int MaxIcons = 300;
    int BoxesLoaded = 0;  // boxes beyond the template box 0
    int CurrentPicture = 0;
    std::int32_t SelectedEntry = 0;
    std::int32_t PictureCount = 0;
    bool PictureTableRead = false;
    int NextPicture = 0;
    std::int32_t FirstPictureShown = 0;
    std::int32_t LastPictureShown = 0;
    bool SeriesDone = false;
    int BoxIndex = 0;
    int BoxesUsed = 0;
    bool SingleView = false;
    int VisibleBox = 0;
    bool PictureFits = false;
    int AnimationLast = 0;
    int AnimationFrame = 0;
    bool AnimationRunning = false;  // Timer1 is on
    GridLayout Layout;
    std::vector<IconDataRecord> IconData = std::vector<IconDataRecord>(kIconDataSlots + 1);
    // The picture table of the entry PictureTableEntry, read by its first series: slot i (from 1)
    // is the 1-based archive position of picture i's header.
    std::vector<std::int64_t> PicturePositions;
    std::int32_t PictureTableEntry = -1;
    GridContent Shown = GridContent::Nothing;

    // The table belongs to the archive it was read from: opening another one drops it, and no
    // further series can be drawn from it. What is on screen stays.
    void DropPictureTable() {
        PictureTableRead = false;
        PicturePositions.clear();
        PictureTableEntry = -1;
    }
};

}  // namespace quilmark
