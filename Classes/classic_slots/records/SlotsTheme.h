#pragma once
// A machine's parameter record: data only, what sets one machine apart from the next. A machine
// scene is a small subclass over the base plus its record; the record holds the machine's own
// values and leaves the rest at the defaults below.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "classic_slots/records/Board.h"
#include "classic_slots/records/MachineIdentity.h"
#include "classic_slots/records/WheelImageData.h"

// A symbol that plays a frame animation while its winning line is shown.
struct AnimatedSymbol {
    int id = 0;
    // The frame stem after the theme word: "item_9_anim" gives "africa_item_9_anim_%d.png".
    std::string stem;
    int frames = 0;
    // Where the animation sits from the symbol's centre.
    eng::Vec2 offset;
    // Seconds a frame; 0: 1 / (frames - 1), so that the frames after the first take one second.
    float frameTime = 0;
};

struct SlotsTheme {
    SlotsTheme() = default;
    // The record of the machine `identity` names: its id and words, and as its atlases every ".plist"
    // of its art files, without the extension.
    explicit SlotsTheme(const MachineIdentity& identity)
        : gameId(identity.gameId), word(identity.word), requestWord(identity.requestWord) {
        static const std::string plist = ".plist";
        for (std::size_t i = 0; i < identity.fileCount; ++i) {
            const std::string file = identity.files[i];
            if (file.size() > plist.size() &&
                file.compare(file.size() - plist.size(), plist.size(), plist) == 0)
                atlases.push_back(file.substr(0, file.size() - plist.size()));
        }
    }

    int gameId = 0;
    // The theme word: the machine's art folder and the prefix of its frame names.
    std::string word;
    // The word of the machine server's requests ("<gameUrl>/app/<requestWord>.spin").
    std::string requestWord;
    int lines = 0;
    // Atlases of the machine's downloaded art, without ".plist" / ".pvr.ccz", under its folder.
    std::vector<std::string> atlases;
    // Symbol id to its picture on the reels.
    std::map<int, WheelImageData> symbols;
    // The strip each reel rolls on, reel 0 first; a reel without one rolls random symbols of the map.
    std::vector<std::vector<int> > reelStrips;

    // The background picture of the machine's art folder, under the board.
    std::string background = "bg.png";

    // --- the board, in the board layer's coordinates (960 x 640)
    Board board = Board::uniform(5, 3, eng::Size(180, 462), 142, 169, 360);
    // A second board of free spins, with its own rows per reel and places: both reel sets are built
    // and the one on show (from the flip's half into free spins to the flip's half back) is the
    // board the walks, resets and shape checks use; each keeps its own cell backgrounds (the free
    // one `freeSpin.cellBackground`). No reels: the one board throughout.
    Board freeBoard;
    bool hasFreeBoard() const { return !freeBoard.reels.empty(); }
    // The board on show in the free-spin look or in normal play.
    const Board& boardOf(bool freeSpins) const { return freeSpins && hasFreeBoard() ? freeBoard : board; }
    eng::Vec2 framePosition{480, 362};
    // The board frame's file in the machine's art folder.
    std::string frameFile = "frame.png";
    // The board frame (and the free-spin one) lies under the cell backgrounds and the reels rather than
    // over them, and so under the board's pictures the banners and flips show in its place.
    bool frameUnderBoard = false;
    // The cell backgrounds behind the reels sit this far from the rows' centres.
    eng::Vec2 cellBackgroundOffset{0, 0};
    // The cell backgrounds' places where they are not one a cell (the art's own tiling), in the
    // board layer; empty: one behind each cell.
    std::vector<eng::Vec2> cellBackgrounds;
    // The size a cell background of `cellBackgrounds` takes when its art is missing.
    eng::Size cellBackgroundSize{174, 70};

    // --- symbols the template treats apart (0: the machine has none)
    int wild = 0;
    int scatter = 0;
    // The symbol the line highlight lifts one z-order above the others; 0: the wild.
    int raisedInLine = 0;
    int lineRaised() const { return raisedInLine != 0 ? raisedInLine : wild; }
    // A scatter lifted on a line sways over a shadow of its own picture, which also backs it in the
    // lift, rather than the cell background (a scatter that overhangs its cell).
    bool scatterShadowInLine = false;
    // Symbols whose pictures change in free spins: id to its free-spin picture.
    std::map<int, WheelImageData> freeSpinSymbols;
    // Symbols drawn with other pictures once the winning lines are presented: id to its picture, in
    // the symbol map from the start of the presentation until the next spin gives the rolling
    // pictures back (China's giant-symbol tiles as wilds). Empty: the same pictures throughout.
    std::map<int, WheelImageData> lineSymbols;
    std::vector<AnimatedSymbol> animatedSymbols;
    // Where a machine that lifts its winning cells whole lays a plain copy of an animated symbol
    // beneath the lifted cell, from the cell's centre: symbol id to its offset.
    std::map<int, eng::Vec2> copyOffsets;

    // What a landed wheel plays on each marked cell of its rows, on the landing layer, once: a sprite
    // tagged 100 x reel + row (the reel's row, whatever wheel shows it), none added while a node of
    // that tag stands. No frames: the machine plays none.
    struct LandingAnimation {
        // Which cells are marked: those the first record's board shows the scatter id on, or those
        // its "scatter_matrix" holds 1 for.
        enum class Mark { ScatterId, ScatterMatrix };
        Mark mark = Mark::ScatterMatrix;
        // The frames "<word>_<stem>_%d.png", 0 to frames - 1, each shown for frameTime.
        std::string stem = "item_scatter_anim";
        int frames = 0;
        float frameTime = 0;
        // The picture "<word>_<firstFrame>.png" the sprite shows until its first frame; empty: frame 0.
        std::string firstFrame;
        // Frame 0 once more after the last.
        bool closesOnFirstFrame = false;
        // Where the sprite sits from the cell's centre.
        eng::Vec2 offset;
        // The cell is hidden under it, and shown again as it ends; else the cell stays as it is.
        bool hidesCell = true;
        // Beside its frames the sprite swells to `pulseScale` and back, `pulseSeconds` each way
        // (0: it keeps its size).
        float pulseScale = 0;
        float pulseSeconds = 0.5f;
        // The spin's end waits for it: the chain starts once every wheel stands and the last of
        // these has ended.
        bool holdsSpinEnd = false;
    };
    LandingAnimation landing;
    // Two marked scatters or more on the wheels landed hold the next wheel back the suspense's
    // length under its light; without, every wheel stops at its time.
    bool scatterSuspense = true;
    // A spin answer is refused unless every record's board fits, not only the first (the reels land
    // on it) and the last (the result shows it): a machine that lands its reels on each record in
    // turn sets it.
    bool everyRecordFits = false;
    // Every decoded spin answer lets the auto-spin and free-spin buttons land the rolling reels
    // early; without, only an answer of one record does (a machine playing several records in turn
    // must not be hurried past them).
    bool quickStopOnEveryAnswer = false;
    // Auto-spin's next spin starts this long after a spin's presentation has ended.
    float autoSpinPause = 2.0f;
    // The board a history opens on: its last record's, or with `opensOnFirstRecord` its first's (the
    // free-spin state and the win still come from the last).
    bool opensOnFirstRecord = false;
    // The win is shown on every winning cell at once rather than one line after the other: the
    // cells the last record's "choose" marks each play their symbol's picture (showChosenCell) under
    // the select frame, built again every `chosenCellsSeconds` until the next spin. The
    // line-animating flag is never set, so the auto-spin and free-spin buttons start nothing while
    // the cells show.
    bool showsChosenCells = false;
    // The machine has the ticket-collection event: its answers' "collection" is read into the event's
    // state and the stored end time. Without it the answers, the history and the double-up game's
    // way back carry no ticket state, and the collection step only counts the spin for the advert.
    bool ticketEvent = true;

    // The mark every chosen cell of a line carries while the line is shown in free spins: the frames
    // "<word>_<stem>_%d.png" looping on the lifted cell at `zOrder`. No frames: no mark.
    struct LineMark {
        std::string stem = "x3_anim";
        int frames = 0;
        float frameTime = 0.1f;
        int zOrder = 4;
    };
    LineMark freeSpinLineMark;

    // --- frame animations over the board: counts of "<word>_<stem>_%d.png" frames
    int scatterAnimFrames = 0;      // "item_scatter_anim"
    int selectFrameFrames = 0;      // `selectFrameStem`
    std::string selectFrameStem = "scatter_select";
    int columnHighlightFrames = 0;  // "select_column_anim"
    // How long the chosen cells show before they are built again (showsChosenCells).
    float chosenCellsSeconds = 2.0f;
    // Each chosen cell shows under the select frame; without, its picture alone.
    bool chosenCellsFramed = true;
    // Logged when the last record has no winning combination to show cells of.
    std::string noCombinationLog = "combination size=0, showChosse return";

    // --- music and sounds, under the machine's art folder
    std::string spinMusic;
    std::string freeSpinMusic;

    // The pay table: full-size page pictures "<word>_paytable_0.png" on, leafed through with two
    // arrows under them and closed with a back button between the arrows, over the machine's
    // background and page background and under its board frame when it has one (or with the frame
    // between the two backgrounds); the files are in
    // the theme word's folder of the download root. Positions are in the 960x640 holder the pages
    // are laid out on; the defaults are those of the classic machines' template.
    struct Paytable {
        int pages = 5;
        eng::Vec2 pageBackground{480, 358};  // also the touch guard that covers it
        eng::Vec2 leftArrow{280, 165};
        eng::Vec2 rightArrow{680, 165};
        eng::Vec2 back{480, 165};
        eng::Vec2 page{480, 404};
        eng::Vec2 frame{480, 362};
        // The arrows, the back button and the page lie on the page background (the panel), their
        // places in the panel's coordinates with x counted from its middle. The touch guard stands
        // `guardShift` from the panel's place, under it (over it beside the panel).
        bool inPanel = false;
        eng::Vec2 guardShift{0, 0};
        // The frame lies under the page background rather than over the page.
        bool frameUnderPage = false;
        // The board frame ("frame.png" of the theme folder) drawn over the page at `frame`; a machine
        // whose pay table has no frame picture leaves it out.
        bool hasFrame = true;
        // Atlas frames of the machine's art drawn over the page beside the frame (a ladder the board
        // carries), at their places.
        struct Picture {
            std::string frame;
            eng::Vec2 at;
        };
        std::vector<Picture> overPage;
        // The machine's title, a file of the theme folder, over the panel at `titlePosition`; empty:
        // none.
        std::string title;
        eng::Vec2 titlePosition;
    };
    Paytable paytable;

    // Free spins: the award banners over the dimmed board, the card flip into free spins and the
    // summary and flip back out. Frame stems are after the theme word ("free_awarded" gives
    // "africa_free_awarded.png"); positions are in the 960x640 board layer; the defaults are those of
    // the classic machines' template.
    struct FreeSpin {
        // The cell background of free spins, on the board and in the free-spin snapshots.
        std::string cellBackground = "item_bg_free";
        // The machine has a free-spin background ("bg_free.png", drawn over "bg.png" in free spins)
        // the flips fade in and out.
        bool fadeBackground = true;
        // The far side of a flip shows the board frame mirrored.
        bool farFrameMirrored = false;
        // The board frame of free spins, a file of the machine's art folder drawn over the board
        // frame in the free-spin look, faded in and out with the backgrounds at the flips' halves and
        // laid under the banners shown in that look; empty: the one frame throughout.
        std::string frame;
        // Played as the banner of free spins won shows, under the machine's art folder; empty: none.
        std::string enterSound;
        // The cells whose scatters won free spins stay hidden under the marks that play over them: the
        // award of more free spins shows no cell again, and the flip back hides the marked cells of the
        // spin that won them.
        bool marksHideCells = false;
        // The first of `scatterFlipStems` stands for each reel's top row and the last for its bottom
        // row, whatever its row count; the rows between show the reel picture.
        bool scatterFlipByEnds = false;
        // The symbol the snapshots' row pictures below stand for; 0: the scatter.
        int flipStemSymbol = 0;
        // The random board turned over into free spins holds ids 1 to randomSymbols.
        int randomSymbols = 10;
        // The snapshots lay their backdrop of cell backgrounds on the art's grid where it differs from
        // the board's: backdropColumns x backdropRows cells, column c and row r at backdropOrigin +
        // (c, r) x backdropStep. No columns: where the board's own cell backgrounds stand.
        int backdropColumns = 0;
        int backdropRows = 0;
        eng::Vec2 backdropOrigin{0, 0};
        eng::Vec2 backdropStep{0, 0};
        // The scatter's picture in the snapshots, per row from the top; empty: its reel picture.
        std::vector<std::string> scatterFlipStems{"item_scatter_free_flip_top", "",
                                                  "item_scatter_free_flip_bottom"};
        // Free spins won: "<awarded>" over "<number>_<count>", with the touch-to-start button; a machine
        // without `countedNumber` shows the one picture "<number>" whatever the count.
        std::string awarded = "free_awarded";
        eng::Vec2 awardedPosition{480, 350};
        std::string number = "free_num";
        bool countedNumber = true;
        bool otherCountsUnnumbered = false;
        // The counts with a number picture of their own; any other count shows the first's (with
        // `otherCountsUnnumbered`, no number). Empty: every count has one.
        std::vector<int> numberCounts;
        eng::Vec2 numberPosition{480, 480};
        eng::Vec2 touchToStart{480, 220};
        // More free spins won during free spins.
        std::string moreAwarded = "more_free_awarded";
        eng::Vec2 moreAwardedPosition{480, 320};
        eng::Vec2 moreNumberPosition{480, 450};
        // The more-free-spins banner's one number picture "<moreNumber>" whatever the count; empty:
        // the award's number picture.
        std::string moreNumber;
        // The board restored by the flip back shows the marks of the scatters that won the free spins.
        bool marksOnReturn = true;
        // How the flips move the flip node: the card turns below, or a morph: the node shrinks to
        // nothing in 1.5 s, the half step swaps its picture, it grows back in 1.5 s and settles with a
        // bounce (1.05, 0.95, 1 in 0.1, 0.1, 0.05 s). A morph draws both sides as they stand and the
        // board frame mirrored on the far side.
        enum class Motion { Turn, Morph };
        Motion motion = Motion::Turn;
        // The word the flips' steps are logged under as they end ("<stepWord>2NormalEnd").
        std::string stepWord = "flip";
        // The more-free-spins banner stays this long before the chain goes on.
        float moreBannerSeconds = 3.0f;
        // The more-free-spins banner lays the board frame this far from its place.
        eng::Vec2 moreFrameShift{0, 0};
        // The flip into free spins turns over a random board the reels then show; without, the reels
        // keep the last record.
        bool drawsRandomBoard = true;
        // The banner of free spins won comes this long after the cells that won them are marked.
        float bannerDelay = 3.0f;
        // The more-free-spins banner comes this long after the cells that won them are marked.
        float moreBannerDelay = 2.0f;
        // In the free-spin look the board frame blinks through these files of the machine's art
        // folder, `frameBlinkSeconds` each; empty: it stands still.
        std::vector<std::string> frameBlink;
        float frameBlinkSeconds = 0.1f;
        // The far side is seen from its front: the snapshots are drawn as they stand and the wheels keep
        // their order (a morph, or turns of 270 then 90 degrees).
        bool seenFromFront() const { return frontTurn || motion == Motion::Morph; }
        // The card flips turn 0 by 270 degrees, then 270 by 90: the side put in at the half step is
        // seen from its front, so the snapshots are drawn as they stand and the wheels keep their order.
        // Else 0 to 90 and 90 by 90, the far side drawn mirrored with its reels reversed.
        bool frontTurn = false;
        // The flip back's summary (the credits won and the total) lies over the board frame.
        bool summaryOverFrame = false;
        // The summary of the free spins' total.
        eng::Vec2 creditsWon{480, 380};
        eng::Vec2 totalWin{480, 280};
    };
    FreeSpin freeSpin;
    // The cascade machines' steps after the landing: each record but the last lights a badge of a
    // ladder over the board and drops the next record's symbols in where its winning cells went.
    struct Cascade {
        // The ladder's badges; step k lights badge min(k + firstBadge, badges - 1).
        int badges = 0;
        int firstBadge = 0;
        // From the step lighting badge `fireBadge` this sound of the machine's folder loops until the
        // cascade ends; empty: none.
        std::string fireSound;
        int fireBadge = 2;
        // The award screens of free spins won, and of more free spins, this long after the spin's
        // free-spin step begins.
        float freeSpinAwardDelay = 0;
        float moreFreeSpinAwardDelay = 0;
    };
    Cascade cascade;
    // The ticket-collection event: the tickets' animations on the board and the look of the event's
    // dialogs, whose pictures are "<word>_collection_*.png" frames of the atlas
    // "<word>/<word>_collection" in the download root. The defaults are the template's.
    struct Collection {
        // The dialogs' atlas comes with the app ("ui/<word>/<word>_collection") rather than with the
        // machine's download.
        bool builtInAtlas = false;
        // "<word>_collection_anim_%d.png" on a ticket's cell, and the intro dialog's ticket.
        int cellAnimFrames = 23;
        int introTicketFrames = 23;
        // "<word>_collection_ticket_anim_%d.png" where the tickets arrive, from the ticket button.
        int arrivalAnimFrames = 21;
        eng::Vec2 arrivalOffset{-1, 2};
        // The price on the use-gems button, in the button.
        eng::Vec2 useGemTitle{110, 38};
        // The price's colour in the button's normal state, where the machine gives it one.
        bool useGemTitleTinted = false;
        eng::Color3B useGemTitleColour{255, 255, 255};
        // The dialogs' texts, and the finish dialog's second line.
        eng::Color3B textColour{255, 255, 255};
        eng::Color3B finishTextColour{255, 192, 0};
        // The tickets fly to the ticket button moved by this much.
        eng::Vec2 flightOffset{0, 0};
        // The ticket button opens the intro dialog only while the event has a target (its max is not 0).
        bool introNeedsTarget = false;
        // A background tap closes any of the dialogs once it may be dismissed (the intro at once, the
        // finish from the time it allows it), not the finish dialog alone.
        bool tapClosesDismissible = false;
        // The dialogs' backgrounds are "<word>_collection_<backgroundWord>_big_bg.png" and the like.
        std::string backgroundWord = "dialod";
        // Where the start and use-gems dialogs lay their parts.
        struct Places {
            eng::Vec2 startButton{480, 160};
            eng::Vec2 startTitle{480, 480};
            eng::Vec2 startText{480, 320};
            eng::Vec2 useGemBackground{480, 320};
            eng::Vec2 useGemButton{610, 160};
            eng::Vec2 buyTimeTitle{480, 480};
            eng::Vec2 continueText{480, 320};
            eng::Vec2 cancelButton{350, 160};
            eng::Vec2 overButton{480, 230};
        };
        Places places;
        // The intro dialog adds the collection atlas itself; else it takes the frames the machine
        // scene loaded with its own atlases.
        bool introLoadsAtlas = true;
        // A closing dialog stops every action it runs first (the intro's coin sound still to come).
        bool closingStopsActions = false;
        // The ticket button clicks as it opens the intro dialog.
        bool ticketButtonClicks = false;
        // The finish dialog's turning lights: one, or a second drawn additively over the particles
        // turning the other way; each turns `lightTurn` degrees every 0.1 s.
        float lightScale = 1.0f;
        int lights = 2;
        float lightTurn = 5.0f;
        // The intro's target count after "Collect" and its countdown.
        eng::Color3B introTextColour{255, 0, 0};
        // The display over the board: by default a box for the ticket count, one for the collection
        // count and one for the time with its title, each label in its box; with `oneBox` the ticket
        // box alone holds all three labels at the places given in its own coordinates.
        struct Display {
            bool oneBox = false;
            eng::Vec2 box{140, 613};
            eng::Vec2 ticketButton{60, 600};
            // With three boxes: the count's box.
            eng::Vec2 countBox{140, 587};
            eng::Vec2 ticketLabel;
            eng::Vec2 countLabel;
            eng::Vec2 timeLabel;
            // With three boxes: each label, and the time's title, this far from the middle of its box.
            eng::Vec2 ticketOffset{9, 0};
            eng::Vec2 countOffset{2, 0};
            eng::Vec2 timeTitleOffset{-40, 1};
            eng::Vec2 timeOffset{24, 0};
            // The collection count stands in the ticket box, `countOffset` from its middle, rather
            // than in a box of its own.
            bool countInTicketBox = false;
            // The time's box: the frame "<word>_<timeBox>.png" at `timeBoxPosition` on a 960-wide
            // window, its x moved by half of what a wider window adds.
            std::string timeBox = "collection_ticket_number_bg";
            // The time's title, "<word>_<timeTitle>.png".
            std::string timeTitle = "collection_time_title";
            eng::Vec2 timeBoxPosition{732, 613};
            eng::Color3B labelColour{255, 255, 255};
            // The machine's display part lays its boxes and labels out itself (panels or boxes of
            // its own art): none of the places above is read.
            bool ownLayout = false;
        };
        Display display;
    };
    Collection collection;

    // The progressive pools a machine shows over its board (the pool family): one sign each, the
    // server's value on it. No signs: the machine has none.
    struct JackpotPools {
        struct Sign {
            // The pool's key in the answers' "jackpot" object.
            std::string key;
            // The sign's atlas frame, and where it stands in the board layer.
            std::string frame;
            eng::Vec2 position;
        };
        std::vector<Sign> signs;
        // The pool request logs its address after "<requestName> api -> ".
        std::string requestName = "GetJackPot";
        // Each sign's label: its anchor and its place from the sign's centre.
        std::string font = "fonts/Bebas Neue.ttf";
        float fontSize = 20;
        eng::Vec2 labelAnchor{0.5f, 0.5f};
        eng::Vec2 labelOffset{0, 0};
        bool labelLeftAligned = false;
        eng::Color3B labelColour{255, 255, 255};
        // Without pools to show (none handed over, an answer that brought none) the signs hide, and
        // a bet choice meanwhile asks for pools without clearing the labels or locking the buttons;
        // else every sign shows 0 for a pool not known.
        bool hiddenWithoutPools = false;
        // The types a spin answer names a won pool by, in the order they are looked for (exactly,
        // case and all): the sign whose label counts to it alone and the award overlay's kind.
        struct Award {
            std::string type;
            std::size_t sign = 0;
            int kind = 0;
        };
        std::vector<Award> awards;
    };
    JackpotPools pools;

    // "<word>_<stem>.png": frame("item_bg") of "africa" is "africa_item_bg.png".
    std::string frame(const std::string& stem) const { return word + "_" + stem + ".png"; }
    // "<word>_<stem>_%d.png", the pattern of a numbered frame animation.
    std::string framePattern(const std::string& stem) const { return word + "_" + stem + "_%d.png"; }
    // The symbol map of normal play, or of free spins when `freeSpin`.
    std::map<int, WheelImageData> symbolMap(bool freeSpin) const {
        std::map<int, WheelImageData> map = symbols;
        if (freeSpin) {
            for (const auto& entry : freeSpinSymbols) map[entry.first] = entry.second;
        }
        return map;
    }
    // A grid of one column a reel, each as long as its reel, on either board.
    bool fitsBoard(const std::vector<std::vector<int> >& grid) const {
        return board.fits(grid) || (hasFreeBoard() && freeBoard.fits(grid));
    }
};
