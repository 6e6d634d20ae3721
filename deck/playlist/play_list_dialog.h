// PlayListDialog: the deck's play-list editor (template 224). A person names the disc (artist, title),
// renames its tracks or files, and composes the play order in the destination list from the source list of
// every title on the disc.
//
// Rules it keeps:
// - nothing of the album changes until OK; Cancel leaves everything as it was;
// - a title typed in the track-title field is committed when the field loses the focus and before OK, to
//   the selected source line and to every destination line of the same number;
// - artist and title take at most 256 characters (the field refuses more);
// - on OK the titles are the source lines and the play list the destination lines, in order (file-based
//   kinds keep the files' paths in their entries).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "appkit/dialog.h"
#include "deck/album.h"
#include "deck/playlist/play_list_lines.h"

namespace orvix::deck {

inline constexpr int kPlayListTemplate = 224;
inline constexpr size_t kAlbumTextMax = 256;

// What the editor works on: copies of the texts, and the panel's lists edited in place on OK.
struct PlayListData {
    std::string artist;
    std::string title;
    std::string drive;
    int kind = 0;  // the kind shown: its display name is the format field
    PlayList* play_list = nullptr;
    Titles* titles = nullptr;
    const std::vector<std::string>* files = nullptr;
};

class PlayListDialog : public appkit::Dialog {
  public:
    // `help` opens the deck's help at a context.
    PlayListDialog(PlayListData& data, std::function<void(int)> help);

  protected:
    bool on_init_dialog() override;
    bool on_command(int id, int code) override;
    void on_ok() override;

  private:
    // The list boxes, as lines.
    int count(int list) const;
    std::string line(int list, int index) const;
    bool selected(int list, int index) const;
    void select(int list, int index, bool on);
    Lines lines(int list) const;
    void fill(int list, const Lines& lines);
    void widen(int list);
    void enable(int id, bool on);

    void add();
    void add_all();
    void remove();
    void remove_all();
    void commit_track_title();
    void source_selection_changed();
    void destination_selection_changed();

    PlayListData& data_;
    std::function<void(int)> help_;
};

}  // namespace orvix::deck
