// The tabbed notebook: pages of controls, one shown at a time, chosen by tabs that stand
// in rows above the page area. A layout nests the pages under the notebook and each
// page's controls under its page, so a page reads whole in the table:
//
//   {"TTabbedNotebook", "Book", {{"Align", alClient}, {"TabsPerRow", 3}}, {
//       {"TTabPage", "", {{"Caption", "Windows"}}, {...the page's controls...}},
//       {"TTabPage", "", {{"Caption", "System"}}, {...}}}}
//
// The notebook places every page itself: the page area begins 5 pixels from its left
// edge and 45 below its top and is 18 pixels narrower and 50 lower than the notebook
// (these insets scale with the form, together with the pages). Only the selected page
// is visible and enabled, so the form's Tab order and accelerators pass over the others.
#pragma once

#include "toolkit/core/WinControl.h"

#include <string_view>
#include <vector>

namespace velmora {

class TTabbedNotebook;

// A page of a notebook: a plain container whose caption is its tab's text (and its
// window's text). It has no designer name unless the layout gives it one.
class TTabPage : public TWinControl {
public:
    explicit TTabPage(TComponent* owner);
    ~TTabPage() override;

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();

    // The notebook the page stands on, or null.
    TTabbedNotebook* Notebook() const;
    void SetParent(TWinControl* parent) override;
    // A letter of the caption is the notebook's to take (it selects the page).
    bool DialogChar(char letter) override;
    // Scales the page's controls; the page's own place is the notebook's to give.
    void ChangeScale(int multiplier, int divisor) override;

protected:
    void TextChanged() override;
};

class TTabbedNotebook : public TWinControl {
public:
    explicit TTabbedNotebook(TComponent* owner);

    const ComponentClass& Class() const override;
    static const ComponentClass& StaticClass();
    const PropertyList& PublishedProperties() const override;

    // The pages in the order of their tabs.
    std::vector<TTabPage*> Pages() const;
    int PageCount() const { return static_cast<int>(Pages().size()); }
    // A new last page, owned by the notebook's owner.
    TTabPage& AddPage(std::string_view caption);

    // The selected page; -1 while there are none. An index given before the pages exist
    // (a layout's value) takes effect as they come; one outside the pages is ignored.
    int PageIndex() const;
    void SetPageIndex(int index);
    TTabPage* ActivePage() const;
    void SetActivePage(TTabPage* page);

    int TabsPerRow() const { return tabsPerRow_; }
    void SetTabsPerRow(int tabs);
    // The tabs' font: its own, not the form's. "MS Sans Serif" 8 pt in COLOR_BTNTEXT.
    const TFont& TabFont() const { return tabFont_; }
    void SetTabFont(const TFont& font);

    // Runs when the selected page changes.
    TNotifyEvent OnChange;
    virtual void Change();

    // Geometry in client coordinates. The page area; the number of tab rows; a page's
    // tab in the row where it stands now (the selected tab is drawn raised beyond it);
    // the line where the tabs meet the page; the page whose tab is under a point, or -1.
    win::RECT PageRect() const;
    int TabRowCount() const;
    win::RECT TabRect(int page) const;
    int TabsBottom() const { return insets_.tabsBottom; }
    int TabAt(int x, int y) const;

    // Left and Up select the previous page, Right and Down the next, wrapping round.
    bool WantsKey(win::UINT virtualKey) const override;
    // From anywhere inside the notebook, Ctrl+Tab and Ctrl+PgDn bring the next page to the
    // front, Ctrl+Shift+Tab and Ctrl+PgUp the previous one, wrapping round; the focus goes
    // to the new page's first tab stop (the notebook's tabs when the page has none).
    bool ContainerKey(win::UINT virtualKey, unsigned shift) override;
    // A page's caption letter selects the page and focuses the notebook.
    bool DialogChar(char letter) override;

    // From the pages: one came, one went (the selection stays within the pages left),
    // one changed its caption; a page was scaled (the first page's scaling scales the
    // insets, so they scale once however the form reaches the pages).
    void PageAdded();
    void PageRemoved();
    void PageCaptionChanged() { Invalidate(); }
    void PageScaled(const TTabPage& page, int multiplier, int divisor);

protected:
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton button, unsigned shift, int x, int y) override;
    void DblClick(TMouseButton button, unsigned shift, int x, int y) override;
    bool KeyDown(win::UINT virtualKey, unsigned shift) override;
    void DoEnter() override { Invalidate(); }
    void DoExit() override { Invalidate(); }
    void Resize() override;
    void Describe(WindowDetails& details) override;

private:
    // In the notebook's client pixels, at the current scale.
    struct Insets {
        int left;
        int top;
        int narrower;
        int lower;
        int tabsBottom;
    };

    void LayoutPages();
    // The page after (or before) the selected one, wrapping round.
    void SelectNextPage(bool forward);
    void ShowSelectedPage();
    int SelectedRow() const;
    // 0 for the row next to the page, 1 for the row behind it, and so on.
    int RowFromPage(int page) const;
    win::RECT DrawnTabRect(int page) const;
    win::RECT RaisedTabRect(int page) const;
    void PaintPanel(win::HDC dc) const;
    void PaintTab(win::HDC dc, int page, const std::vector<TTabPage*>& pages);

    Insets insets_{5, 45, 18, 50, 40};
    int pageIndex_ = 0;
    int tabsPerRow_ = 3;
    TFont tabFont_;
    TFont boldTabFont_;
};

} // namespace velmora
