#pragma once

#include "services/circular_scroll_view.h"

namespace corvane {

class Image;
class Sprite;

/// A paged list that eases to whole pages after a drag, with page dots on request. The page callback gets
/// the page (from 1) after each change of page and at each display.
class FlipPageCircularScrollView : public UICircularScrollView {
public:
    using PageCallback = Callback<int>;

    using UICircularScrollView::ShowList;
    void ShowList(int count) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    /// Goes to the page (from 1).
    void SetToPageIndex(int page) override;
    /// Kept across `Init` and `DisposeAll`, until the list is destroyed.
    void SetPageCallback(PageCallback callback) { m_FuncOnClickCallBack = std::move(callback); }

    int m_OnePageCount = 1;
    float m_SlideSpeed = 5;
    bool m_IsMaxRange = false;
    bool m_IsOpenNavIcon = false;
    float m_IconSize = 20;
    float m_IconSpacing = 5;
    Ref<Sprite> m_SelectIcon;
    Ref<Sprite> m_NormalIcon;
    Ref<Transform> m_ObjNavigation;

    const std::vector<float>& pageValues() const { return m_ListPageValue; }
    int nowIndex() const { return m_NowIndex; }
    float targetPos() const { return m_TargetPos; }

    void Update() override;
    void OnDestroy() override;

protected:
    void ReleaseResources() override;

private:
    float NormalizedPosition() const;
    void ShowDots();
    /// Hides the dots left from a longer list shown before.
    void HideSpareDots();
    void RaisePage(int page);

    int m_AllPageCount = 0;
    int m_NowIndex = 0;
    int m_LastIndex = -1;
    bool m_IsDrag = false;
    float m_TargetPos = 0;
    std::vector<float> m_ListPageValue{0};
    std::vector<Ref<Image>> m_NavigationList;
    PageCallback m_FuncOnClickCallBack;
};

}  // namespace corvane
