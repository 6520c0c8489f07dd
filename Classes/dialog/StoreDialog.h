#pragma once
// The coin store: up to five rows of the lobby's coin offers; a row whose first purchase is still
// open shows the glowing "x3" cell over its disabled normal cell, and that cell buys the
// first-purchase offer. Both kinds show the coin rows (there is no gem view).
#include <string>
#include <vector>

#include "base/Create.h"
#include "dialog/PurchaseDialog.h"

enum StoreDialogType { StoreDialogTypeCoins = 0, StoreDialogTypeGems = 1 };

class StoreDialog : public PurchaseDialog {
public:
    using PurchaseDialog::init;
    static constexpr int kRows = 5;
    static constexpr int kNormalTag = 33304;
    static constexpr int kFirstPaymentTag = 39184;

    [[nodiscard]] static StoreDialog* create(StoreDialogType kind);
    ~StoreDialog() override;

    [[nodiscard]] virtual bool init(StoreDialogType kind);

    void setCloseCallBack(eng::CallFunc* callback) { m_closeCallback = callback; }

    void showCoinsView();
    ZQButton* createNormalPayBtn(int row);
    ZQButton* createFirstPayBtn(int row);

    void buyAction(eng::Ref* sender);
    void closeAction(eng::Ref* sender);

    StoreDialogType getKind() const { return m_kind; }
    eng::Node* getRowsLayer() const { return m_rows.get(); }

private:
    friend class eng::Creation;
    StoreDialog();

    eng::RefPtr<eng::Node> m_store;       // a child of the content
    eng::RefPtr<eng::Node> m_rows;        // a child of the store layer
    eng::RefPtr<ZQButton> m_closeButton;  // a child of the content
    StoreDialogType m_kind = StoreDialogTypeCoins;
    eng::RefPtr<eng::CallFunc> m_closeCallback;
    std::vector<std::string> m_firstPayments;
};
