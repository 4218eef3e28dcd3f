// The splash window: the edition's picture with a one-line progress text and
// three identification lines, shown while the program starts and while the
// main window hides during the opening of a workspace. At most one exists and
// it is driven through the static operations only; nothing but Close ends it.
#pragma once

#include "mfc/CWnd.h"

class CSplashWnd : public CWnd {
public:
    static void Enable(bool enable);
    static bool IsEnabled();
    // Nothing when the splash is disabled or already shown.
    static void Open(CWnd* pParent);
    static void Close();
    // Null clears the text.
    static void SetStatusText(const char* text);
    static CSplashWnd* Current();
    static CString StatusText();

    // The bitmap resource of a shown run model.
    static UINT BitmapOfRunModel(int runModel);
    // Where the texts go, in client pixels.
    static constexpr int kTextX = 170;
    static constexpr int kStatusY = 4;
    static constexpr int kLinesY = 230;

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    void PostNcDestroy() override;

private:
    CSplashWnd() = default;
    ~CSplashWnd() override;
    UINT m_bitmapId = 256;
};
