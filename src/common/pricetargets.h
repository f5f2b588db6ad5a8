#pragma once
// Windows that take a price from the calculators. Each such window registers itself here when
// its object is created (and removes itself when destroyed), so the calculators can find the
// first visible one without knowing the window classes.
#include <QString>

namespace common {

class DocumentPriceTarget {
public:
    virtual ~DocumentPriceTarget() = default;
    virtual bool priceTargetVisible() const = 0;
    // True when the document is entered net (the editor's NettoButton).
    virtual bool nettoSelected() const = 0;
    virtual int rowCount() const = 0;
    // Puts the price into the unit price of the row and sets the row's second-rate flag. False,
    // nothing written, where the document takes nothing now (at work, or closed for changes): the
    // person was told why.
    virtual bool setRowPrice(int row, const QString& price, bool mwst2) = 0;
    virtual void Berechnen() = 0;
};

class MasterPriceTarget {
public:
    virtual ~MasterPriceTarget() = default;
    virtual bool priceTargetVisible() const = 0;
    // Net sales price into VK, the second-rate flag, focus to VK, gross price emptied.
    virtual void takeSalesPrice(const QString& vkNetto, bool mwst2) = 0;
};

struct PriceTargets {
    DocumentPriceTarget* document = nullptr; // the document editor
    MasterPriceTarget* article = nullptr;    // the article editor
    MasterPriceTarget* stock = nullptr;      // the stock item editor
};

inline PriceTargets& priceTargets() {
    static PriceTargets t;
    return t;
}

} // namespace common
