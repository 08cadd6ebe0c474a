#pragma once

#include "forms/questionpage.h"

// The second question page: questions 6 to 10.
class Form3 final : public QuestionPage
{
    Q_OBJECT

public:
    explicit Form3(Slots &windows);

    void Command1_Click() override;

protected:
    void loadHandler() override { Form_Load(); }

private:
    void Form_Load();
};
