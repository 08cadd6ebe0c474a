#pragma once

#include "forms/questionpage.h"

// The first question page: questions 1 to 5.
class Form2 final : public QuestionPage
{
    Q_OBJECT

public:
    explicit Form2(Slots &windows);

    void Command1_Click() override;
};
