// The tabbed notebook and its pages: placing and showing the pages, the rows of tabs
// (the selected tab's row lies next to the page), drawing, mouse and keys.
#include "toolkit/controls/TabbedNotebook.h"

#include "platform/gdi/Gdi.h"
#include "toolkit/core/ControlPaint.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace velmora {
namespace {

// How far the selected tab stands out beyond its place in the row, sideways and up.
constexpr int TabRaise = 2;

void VerticalLine(win::HDC dc, int x, int top, int bottom, win::COLORREF color)
{
    FillColor(dc, {x, top, x + 1, bottom}, static_cast<win::ColorValue>(color));
}

void HorizontalLine(win::HDC dc, int left, int right, int y, win::COLORREF color)
{
    FillColor(dc, {left, y, right, y + 1}, static_cast<win::ColorValue>(color));
}

} // namespace

TTabPage::TTabPage(TComponent* owner) : TWinControl(owner)
{
    // Hidden until its notebook selects it.
    SetVisible(false);
    SetEnabled(false);
}

TTabPage::~TTabPage()
{
    // While the notebook itself is being destroyed, Notebook() no longer finds it (its
    // dynamic type is then TWinControl) and nothing is told.
    SetParent(nullptr);
}

const ComponentClass& TTabPage::StaticClass()
{
    static const ComponentClass pageClass{"TTabPage", [](TComponent* owner) { return new TTabPage(owner); }};
    return pageClass;
}

const ComponentClass& TTabPage::Class() const
{
    return StaticClass();
}

TTabbedNotebook* TTabPage::Notebook() const
{
    return dynamic_cast<TTabbedNotebook*>(Parent());
}

void TTabPage::SetParent(TWinControl* parent)
{
    TTabbedNotebook* previous = Notebook();
    TWinControl::SetParent(parent);
    if (previous == Notebook())
        return;
    if (previous)
        previous->PageRemoved();
    if (TTabbedNotebook* notebook = Notebook())
        notebook->PageAdded();
}

bool TTabPage::DialogChar(char)
{
    return false;
}

void TTabPage::ChangeScale(int multiplier, int divisor)
{
    TWinControl::ChangeScale(multiplier, divisor);
    if (TTabbedNotebook* notebook = Notebook())
        notebook->PageScaled(*this, multiplier, divisor);
}

void TTabPage::TextChanged()
{
    TWinControl::TextChanged();
    if (TTabbedNotebook* notebook = Notebook())
        notebook->PageCaptionChanged();
}

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TWinControl(owner),
      tabFont_("MS Sans Serif", -11, false, win::SystemColorValue(win::COLOR_BTNTEXT)),
      boldTabFont_("MS Sans Serif", -11, true, win::SystemColorValue(win::COLOR_BTNTEXT))
{
    SetTabStop(true);
}

const ComponentClass& TTabbedNotebook::StaticClass()
{
    static const ComponentClass notebookClass{"TTabbedNotebook",
                                              [](TComponent* owner) { return new TTabbedNotebook(owner); }};
    return notebookClass;
}

const ComponentClass& TTabbedNotebook::Class() const
{
    return StaticClass();
}

const PropertyList& TTabbedNotebook::PublishedProperties() const
{
    static const PropertyList list = TWinControl::PublishedProperties().With({
        Write<TTabbedNotebook, int>("TabsPerRow", &TTabbedNotebook::SetTabsPerRow),
        Write<TTabbedNotebook, int>("PageIndex", &TTabbedNotebook::SetPageIndex),
        WriteEvent<TTabbedNotebook>("OnChange", &TTabbedNotebook::OnChange),
    });
    return list;
}

std::vector<TTabPage*> TTabbedNotebook::Pages() const
{
    std::vector<TTabPage*> pages;
    for (TControl* control : Controls())
        if (auto* page = dynamic_cast<TTabPage*>(control))
            pages.push_back(page);
    return pages;
}

TTabPage& TTabbedNotebook::AddPage(std::string_view caption)
{
    auto* page = new TTabPage(Owner());
    page->SetCaption(caption);
    page->SetParent(this);
    return *page;
}

int TTabbedNotebook::PageIndex() const
{
    return pageIndex_ < PageCount() ? pageIndex_ : -1;
}

void TTabbedNotebook::SetPageIndex(int index)
{
    int count = PageCount();
    if (index == pageIndex_ || index < 0 || (count > 0 && index >= count))
        return;
    pageIndex_ = index;
    ShowSelectedPage();
    Invalidate();
    if (count > 0)
        Change();
}

TTabPage* TTabbedNotebook::ActivePage() const
{
    std::vector<TTabPage*> pages = Pages();
    return pageIndex_ < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(pageIndex_)] : nullptr;
}

void TTabbedNotebook::SetActivePage(TTabPage* page)
{
    std::vector<TTabPage*> pages = Pages();
    auto found = std::find(pages.begin(), pages.end(), page);
    if (found != pages.end())
        SetPageIndex(static_cast<int>(found - pages.begin()));
}

void TTabbedNotebook::SetTabsPerRow(int tabs)
{
    tabs = std::max(tabs, 1);
    if (tabsPerRow_ == tabs)
        return;
    tabsPerRow_ = tabs;
    Invalidate();
}

void TTabbedNotebook::SetTabFont(const TFont& font)
{
    if (tabFont_ == font)
        return;
    tabFont_ = font;
    boldTabFont_ = font;
    boldTabFont_.SetBold(true);
    Invalidate();
}

void TTabbedNotebook::Change()
{
    if (OnChange)
        OnChange();
}

win::RECT TTabbedNotebook::PageRect() const
{
    return {insets_.left, insets_.top, insets_.left + Width() - insets_.narrower,
            insets_.top + Height() - insets_.lower};
}

int TTabbedNotebook::TabRowCount() const
{
    return std::max(1, (PageCount() + tabsPerRow_ - 1) / tabsPerRow_);
}

int TTabbedNotebook::SelectedRow() const
{
    int selected = PageIndex();
    return selected < 0 ? 0 : selected / tabsPerRow_;
}

win::RECT TTabbedNotebook::TabRect(int page) const
{
    if (page < 0 || page >= PageCount())
        return {};
    int rows = TabRowCount();
    // Room for two rows whatever their number (one row stands where the front row of
    // two would), below a margin for the selected tab's raise.
    int rowHeight = (insets_.tabsBottom - TabRaise) / std::max(rows, 2);
    int bottom = insets_.tabsBottom - RowFromPage(page) * rowHeight;
    int usable = Width() - 2 * TabRaise;
    int column = page % tabsPerRow_;
    int left = TabRaise + column * usable / tabsPerRow_;
    int right = TabRaise + (column + 1) * usable / tabsPerRow_;
    return {left, bottom - rowHeight, right, bottom};
}

int TTabbedNotebook::RowFromPage(int page) const
{
    int rows = TabRowCount();
    return (page / tabsPerRow_ - SelectedRow() + rows) % rows;
}

win::RECT TTabbedNotebook::DrawnTabRect(int page) const
{
    // A tab of a row behind reaches down behind the rows in front, and shows there
    // where a row in front has fewer tabs.
    win::RECT rect = TabRect(page);
    rect.bottom = insets_.tabsBottom;
    return rect;
}

win::RECT TTabbedNotebook::RaisedTabRect(int page) const
{
    win::RECT rect = TabRect(page);
    // Down over the panel's top edge too: the selected tab is joined to the page.
    return {rect.left - TabRaise, rect.top - TabRaise, rect.right + TabRaise, rect.bottom + TabRaise};
}

int TTabbedNotebook::TabAt(int x, int y) const
{
    int selected = PageIndex();
    win::RECT raised = RaisedTabRect(selected);
    if (selected >= 0 && y < insets_.tabsBottom && win::PtInRect(&raised, {x, y}))
        return selected;
    // Front to back, as the rows cover each other.
    int rows = TabRowCount();
    for (int fromPage = 0; fromPage < rows; ++fromPage) {
        for (int page = 0; page < PageCount(); ++page) {
            win::RECT drawn = DrawnTabRect(page);
            if (RowFromPage(page) == fromPage && win::PtInRect(&drawn, {x, y}))
                return page;
        }
    }
    return -1;
}

void TTabbedNotebook::PageAdded()
{
    LayoutPages();
    ShowSelectedPage();
    Invalidate();
}

void TTabbedNotebook::PageRemoved()
{
    int count = PageCount();
    if (pageIndex_ >= count)
        pageIndex_ = std::max(count - 1, 0);
    ShowSelectedPage();
    Invalidate();
}

void TTabbedNotebook::PageScaled(const TTabPage& page, int multiplier, int divisor)
{
    std::vector<TTabPage*> pages = Pages();
    if (!pages.empty() && pages.front() == &page)
        for (int* inset : {&insets_.left, &insets_.top, &insets_.narrower, &insets_.lower, &insets_.tabsBottom})
            *inset = MulDiv(*inset, multiplier, divisor);
    LayoutPages();
    Invalidate();
}

void TTabbedNotebook::Resize()
{
    LayoutPages();
    Invalidate();
}

void TTabbedNotebook::LayoutPages()
{
    win::RECT area = PageRect();
    for (TTabPage* page : Pages())
        page->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void TTabbedNotebook::ShowSelectedPage()
{
    std::vector<TTabPage*> pages = Pages();
    int selected = PageIndex();
    // The focus does not stay on a page that goes out of sight.
    win::HWND focus = win::GetFocus();
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        TTabPage* page = pages[static_cast<std::size_t>(index)];
        if (index != selected && page->HandleAllocated() && focus != win::HWND{} &&
            win::IsChild(page->ExistingHandle(), focus) && CanFocus())
            SetFocus();
    }
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        bool shown = index == selected;
        pages[static_cast<std::size_t>(index)]->SetEnabled(shown);
        pages[static_cast<std::size_t>(index)]->SetVisible(shown);
    }
}

void TTabbedNotebook::PaintPanel(win::HDC dc) const
{
    win::RECT panel{0, insets_.tabsBottom, Width(), Height()};
    Frame3D(dc, panel, win::GetSysColor(win::COLOR_BTNHIGHLIGHT), win::GetSysColor(win::COLOR_WINDOWFRAME));
    Frame3D(dc, panel, win::GetSysColor(win::COLOR_BTNFACE), win::GetSysColor(win::COLOR_BTNSHADOW));
}

void TTabbedNotebook::PaintTab(win::HDC dc, int page, const std::vector<TTabPage*>& pages)
{
    bool selected = page == PageIndex();
    win::RECT rect = selected ? RaisedTabRect(page) : DrawnTabRect(page);
    const win::COLORREF highlight = win::GetSysColor(win::COLOR_BTNHIGHLIGHT);
    const win::COLORREF frame = win::GetSysColor(win::COLOR_WINDOWFRAME);
    const win::COLORREF shadow = win::GetSysColor(win::COLOR_BTNSHADOW);
    FillColor(dc, {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom},
              win::SystemColorValue(win::COLOR_BTNFACE));
    // Cut corners at the top make the bevel look rounded.
    VerticalLine(dc, rect.left, rect.top + 2, rect.bottom, highlight);
    win::SetPixel(dc, rect.left + 1, rect.top + 1, highlight);
    HorizontalLine(dc, rect.left + 2, rect.right - 2, rect.top, highlight);
    win::SetPixel(dc, rect.right - 2, rect.top + 1, frame);
    VerticalLine(dc, rect.right - 1, rect.top + 2, rect.bottom, frame);
    VerticalLine(dc, rect.right - 2, rect.top + 2, rect.bottom, shadow);

    const TFont& font = selected ? boldTabFont_ : tabFont_;
    win::HFONT previous = win::SelectObject(dc, font.Handle());
    const std::string& caption = pages[static_cast<std::size_t>(page)]->Caption();
    win::RECT place = TabRect(page);
    win::RECT textArea{rect.left + 2, rect.top + 1, rect.right - 2, place.bottom};
    constexpr win::UINT format = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
    DrawCaption(dc, caption, textArea, format, font.Color(), Enabled());
    if (selected && Focused()) {
        win::SIZE extent = CaptionExtent(dc, caption);
        int left = (textArea.left + textArea.right - extent.cx) / 2;
        int top = (textArea.top + textArea.bottom - extent.cy) / 2;
        win::RECT focus{left - 2, top - 1, left + extent.cx + 2, top + extent.cy + 1};
        win::IntersectRect(&focus, &focus, &textArea);
        win::DrawFocusRect(dc, &focus);
    }
    win::SelectObject(dc, previous);
}

void TTabbedNotebook::Paint(TCanvas& canvas)
{
    win::HDC dc = canvas.Handle();
    PaintPanel(dc);
    std::vector<TTabPage*> pages = Pages();
    int selected = PageIndex();
    int rows = TabRowCount();
    // The rows furthest from the page first; the selected tab last, over its neighbours.
    for (int fromPage = rows - 1; fromPage >= 0; --fromPage)
        for (int page = 0; page < static_cast<int>(pages.size()); ++page)
            if (page != selected && RowFromPage(page) == fromPage)
                PaintTab(dc, page, pages);
    if (selected >= 0)
        PaintTab(dc, selected, pages);
}

void TTabbedNotebook::MouseDown(TMouseButton button, unsigned, int x, int y)
{
    int page = TabAt(x, y);
    if (button != TMouseButton::mbLeft || page < 0)
        return;
    if (CanFocus() && !Focused())
        SetFocus();
    SetPageIndex(page);
}

void TTabbedNotebook::DblClick(TMouseButton button, unsigned shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

bool TTabbedNotebook::WantsKey(win::UINT virtualKey) const
{
    return IsArrowKey(virtualKey);
}

bool TTabbedNotebook::KeyDown(win::UINT virtualKey, unsigned)
{
    if (!WantsKey(virtualKey))
        return false;
    SelectNextPage(virtualKey == win::VK_RIGHT || virtualKey == win::VK_DOWN);
    return true;
}

bool TTabbedNotebook::ContainerKey(win::UINT virtualKey, unsigned shift)
{
    if ((shift & (ssCtrl | ssAlt)) != ssCtrl)
        return false;
    bool backward = (shift & ssShift) != 0;
    if (virtualKey == win::VK_TAB)
        SelectNextPage(!backward);
    else if ((virtualKey == win::VK_NEXT || virtualKey == win::VK_PRIOR) && !backward)
        SelectNextPage(virtualKey == win::VK_NEXT);
    else
        return false;
    std::vector<TWinControl*> stops;
    if (TTabPage* page = ActivePage())
        page->GetTabOrderList(stops);
    TWinControl* target = stops.empty() ? this : stops.front();
    if (target->CanFocus())
        target->SetFocus();
    return true;
}

void TTabbedNotebook::SelectNextPage(bool forward)
{
    int count = PageCount();
    if (count > 0)
        SetPageIndex((PageIndex() + (forward ? 1 : count - 1)) % count);
}

bool TTabbedNotebook::DialogChar(char letter)
{
    if (!Showing())
        return false;
    auto lowered = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::vector<TTabPage*> pages = Pages();
    for (int page = 0; page < static_cast<int>(pages.size()); ++page) {
        char accelerator = pages[static_cast<std::size_t>(page)]->Accelerator();
        if (accelerator == 0 || accelerator != lowered)
            continue;
        if (CanFocus())
            SetFocus();
        SetPageIndex(page);
        return true;
    }
    return false;
}

void TTabbedNotebook::Describe(WindowDetails& details)
{
    details.itemIndex = PageIndex();
}

} // namespace velmora
