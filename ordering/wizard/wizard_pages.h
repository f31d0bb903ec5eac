// The pages of the ordering wizards and the itemized-cost box. Every page follows the protocol of
// wizard_page.h: it fills its controls from the order record when it is made, and Back, Next and
// Cancel leave it as described there. Which page follows which is the driver's.
#pragma once

#include <string>

#include "ordering/wizard/wizard_page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QVBoxLayout;

// The free-text page: the driver sets its one label.
class WizTextFrm : public WizardPage {
   public:
    WizTextFrm();
    void SetText(const std::string& text);

   private:
    QLabel* text_ = nullptr;
};

// The first pages and the only pages of the test and the pricing update: fixed texts, no Back.
class WizOrderFirstFrm : public WizardPage {
   public:
    WizOrderFirstFrm();
};
class WizManFTPFirstFrm : public WizardPage {
   public:
    WizManFTPFirstFrm();
};
class WizTestFirstFrm : public WizardPage {
   public:
    WizTestFirstFrm();
};
class WizUpdatePricingFileFrm : public WizardPage {
   public:
    WizUpdatePricingFileFrm();
};

// The last pages: the amount, the itemized-cost button and the delivery text, which the driver sets.
class WizLastPage : public WizardPage {
   public:
    void SetCostMsg(const std::string& text);
    void SetDeliveryMsg(const std::string& text);

   protected:
    // cardType 0: the order's card type.
    WizLastPage(const char* name, const WizardButtons& buttons, int16_t cardType, const std::string& note);

   private:
    QLabel* cost_ = nullptr;
    QLabel* delivery_ = nullptr;
};
class WizOrderLastFrm : public WizLastPage {
   public:
    WizOrderLastFrm();
};
class WizManFTPLastFrm : public WizLastPage {
   public:
    WizManFTPLastFrm();
};
class WizShowCostsLastFrm : public WizLastPage {
   public:
    WizShowCostsLastFrm();
};

// Prices the current order with the card type and shows the itemized-cost box modal.
void ShowItemizedCosts(int16_t cardType);

// --- Customer pages ---
class WizNameAndEmailFrm : public WizardPage {
   public:
    WizNameAndEmailFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    QLineEdit *first_, *last_, *business_, *email_, *phone_;
};

class WizShippingAdrFrm : public WizardPage {
   public:
    WizShippingAdrFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    QLineEdit *line1_, *line2_, *city_, *state_, *zip_;
    QComboBox* country_;
};

class WizBillingAdrFrm : public WizardPage {
   public:
    WizBillingAdrFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    QLineEdit *line1_, *city_, *state_, *zip_;
    QComboBox* country_;
};

class WizSalesTaxFrm : public WizardPage {
   public:
    WizSalesTaxFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    void ShowResaleGroup();
    WizardOptions* options_ = nullptr;
    QLineEdit* resale_ = nullptr;
    QWidget* resaleGroup_ = nullptr;
};

class WizShowCostsFirstFrm : public WizardPage {
   public:
    WizShowCostsFirstFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    void ShowTaxQuestion();
    QComboBox* country_ = nullptr;
    QLineEdit* state_ = nullptr;
    QWidget* taxQuestion_ = nullptr;
    WizardOptions* options_ = nullptr;
};

// The three options of the sales tax question and the status each gives (1, 4, 3; -1 none chosen).
int16_t TaxStatusOfOption(int element);
int TaxOptionOfStatus(int16_t status);
// The three options added to the layout, named SalesTaxStatusRB0 to 2.
WizardOptions* MakeSalesTaxOptions(QWidget* owner, QVBoxLayout* layout);

// --- Service pages ---
class WizService2or4Frm : public WizardPage {
   public:
    WizService2or4Frm();

   protected:
    void Store() override;

   private:
    WizardOptions* options_ = nullptr;
};

class WizService2TypeFrm : public WizardPage {
   public:
    WizService2TypeFrm();

   protected:
    void Store() override;

   private:
    WizardOptions* options_ = nullptr;
    int16_t speed_ = 10;   // business days of a stored production code
    int16_t plating_ = 0;  // 0 none known, 1 tin/lead, 2 lead-free
    int16_t loaded_ = 0;   // the code found on opening
};

// The 4-layer family page; the legacy page also offers the 4-layer standard service.
class WizService4TypeFrm : public WizardPage {
   public:
    explicit WizService4TypeFrm(bool legacy = false);

   protected:
    void Store() override;

   private:
    WizardOptions* options_ = nullptr;
    int16_t speed_ = 10;
    int16_t plating_ = 0;
};

class WizService2PocketFrm : public WizardPage {
   public:
    WizService2PocketFrm();

   protected:
    void Store() override;

   private:
    WizardOptions* options_ = nullptr;
};

// WizService2ProdFrm (layers 2) and WizService4ProdFrm (layers 4): plating and speed.
class WizServiceProdFrm : public WizardPage {
   public:
    explicit WizServiceProdFrm(int layers);
    int16_t ChosenCode() const;

   protected:
    bool Check() override;
    void Store() override;

   private:
    int layers_ = 2;
    WizardOptions* plating_ = nullptr;
    WizardOptions* speed_ = nullptr;
};

// The price of a small-board service appended to its description: "$", whole dollars and ".".
std::string WizardPriceText(int32_t cents);

// --- Quantity, shipping and card ---
class WizQuantityAndShippingTypeFrm : public WizardPage {
   public:
    WizQuantityAndShippingTypeFrm();

   protected:
    void Store() override;

   private:
    QLineEdit* quantity_ = nullptr;
    QScrollBar* bar_ = nullptr;
    WizardOptions* shipping_ = nullptr;
};

class WizCreditCardFrm : public WizardPage {
   public:
    WizCreditCardFrm();

   protected:
    bool Check() override;
    void Store() override;

   private:
    QLineEdit *name_, *number_, *month_, *year_;
    WizardOptions* type_ = nullptr;
};
