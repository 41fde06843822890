<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutBox</name>
    <message>
        <source>A tool for assessing motivation
based on the method of
the semantic differential</source>
        <translation>Инструмент оценки мотивации
на основе метода
семантического дифференциала</translation>
    </message>
</context>
<context>
    <name>BlankForm</name>
    <message>
        <source>Код: ____________    ФИО: ________________________________    Дата: ____________</source>
        <translation>Код: ____________    ФИО: ________________________________    Дата: ____________</translation>
    </message>
    <message>
        <source>&lt;h2 align=center&gt;Инструкция&lt;/h2&gt;&lt;p&gt;На следующих страницах 32 понятия, по одному на странице. Каждое понятие нужно оценить по 18 шкалам. У каждой шкалы два противоположных слова и семь кружков между ними.&lt;/p&gt;&lt;p&gt;Обведите на каждой шкале один кружок, который лучше всего передаёт ваше впечатление от понятия: чем ближе к слову, тем сильнее оно подходит. Средний кружок выбирайте, только если не подходит ни одно из двух слов.&lt;/p&gt;&lt;p&gt;Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое впечатление. Не пропускайте ни одной шкалы.&lt;/p&gt;&lt;p style=&apos;color:#555&apos;&gt;Цифры под кружками нужны психологу для ввода ответов в программу.&lt;/p&gt;</source>
        <translation>&lt;h2 align=center&gt;Инструкция&lt;/h2&gt;&lt;p&gt;На следующих страницах 32 понятия, по одному на странице. Каждое понятие нужно оценить по 18 шкалам. У каждой шкалы два противоположных слова и семь кружков между ними.&lt;/p&gt;&lt;p&gt;Обведите на каждой шкале один кружок, который лучше всего передаёт ваше впечатление от понятия: чем ближе к слову, тем сильнее оно подходит. Средний кружок выбирайте, только если не подходит ни одно из двух слов.&lt;/p&gt;&lt;p&gt;Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое впечатление. Не пропускайте ни одной шкалы.&lt;/p&gt;&lt;p style=&apos;color:#555&apos;&gt;Цифры под кружками нужны психологу для ввода ответов в программу.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Семантический дифференциал: бланк</source>
        <translation>Семантический дифференциал: бланк</translation>
    </message>
</context>
<context>
    <name>GroupRun</name>
    <message>
        <source>Out of memory</source>
        <translation>Недостаточно памяти</translation>
    </message>
</context>
<context>
    <name>GroupTableModel</name>
    <message>
        <source>The data file has no code: is it a Polvec data file?</source>
        <translation>В файле данных нет кода: это файл данных Polvec?</translation>
    </message>
    <message numerus="yes">
        <source>%n of 576 ratings are outside 1..7: is this a Polvec data file, and is the key right?</source>
        <translation>
            <numerusform>%n оценка из 576 вне шкалы 1..7: это файл данных Polvec и верен ли ключ?</numerusform>
            <numerusform>%n оценки из 576 вне шкалы 1..7: это файл данных Polvec и верен ли ключ?</numerusform>
            <numerusform>%n оценок из 576 вне шкалы 1..7: это файл данных Polvec и верен ли ключ?</numerusform>
        </translation>
    </message>
    <message>
        <source>The factor&apos;s mean over the 32 concepts</source>
        <translation>Среднее фактора по 32 понятиям</translation>
    </message>
    <message>
        <source>The factor&apos;s SD over the 32 concepts</source>
        <translation>SD фактора по 32 понятиям</translation>
    </message>
    <message>
        <source>Concept and factor pairs with SD &gt; 1.5, of 96</source>
        <translation>Оценки понятий по факторам с SD &gt;1.5 (из 96)</translation>
    </message>
    <message>
        <source>Concept and factor pairs with SD = 0</source>
        <translation>Оценки понятий по факторам с SD = 0</translation>
    </message>
    <message>
        <source>Concepts whose 18 ratings are all the same</source>
        <translation>Понятия, все 18 оценок которых одинаковые</translation>
    </message>
    <message>
        <source>Ratings outside 1..7, of 576</source>
        <translation>Оценки вне шкалы 1..7 (из 576)</translation>
    </message>
    <message>
        <source>Data that look wrong</source>
        <translation>Сомнительные данные</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Ф.И.О.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>F1 mean</source>
        <translation>F1 ср.</translation>
    </message>
    <message>
        <source>F1 SD</source>
        <translation>F1 SD</translation>
    </message>
    <message>
        <source>F2 mean</source>
        <translation>F2 ср.</translation>
    </message>
    <message>
        <source>F2 SD</source>
        <translation>F2 SD</translation>
    </message>
    <message>
        <source>F3 mean</source>
        <translation>F3 ср.</translation>
    </message>
    <message>
        <source>F3 SD</source>
        <translation>F3 SD</translation>
    </message>
    <message>
        <source>SD&gt;1.5</source>
        <translation>SD&gt;1.5</translation>
    </message>
    <message>
        <source>SD=0</source>
        <translation>SD=0</translation>
    </message>
    <message>
        <source>All equal</source>
        <translation>Все равны</translation>
    </message>
    <message>
        <source>Not 1..7</source>
        <translation>Вне 1..7</translation>
    </message>
    <message>
        <source>!</source>
        <translation>!</translation>
    </message>
</context>
<context>
    <name>GroupWindow</name>
    <message>
        <source>Could not be analysed:</source>
        <translation>Не удалось обработать:</translation>
    </message>
    <message>
        <source>Search by code or name</source>
        <translation>Поиск по коду или Ф.И.О.</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
    <message numerus="yes">
        <source>%n subjects analysed</source>
        <translation>
            <numerusform>Обработан %n испытуемый</numerusform>
            <numerusform>Обработано %n испытуемых</numerusform>
            <numerusform>Обработано %n испытуемых</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n could not be analysed</source>
        <translation>
            <numerusform>, %n файл не удалось обработать</numerusform>
            <numerusform>, %n файла не удалось обработать</numerusform>
            <numerusform>, %n файлов не удалось обработать</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n left out when the run was cancelled</source>
        <translation>
            <numerusform>, %n пропущен из-за отмены</numerusform>
            <numerusform>, %n пропущено из-за отмены</numerusform>
            <numerusform>, %n пропущено из-за отмены</numerusform>
        </translation>
    </message>
    <message>
        <source>. Results in %1</source>
        <translation>. Результаты в папке %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Out of memory</source>
        <translation>Недостаточно памяти</translation>
    </message>
    <message>
        <source>PDF: append the three factor charts</source>
        <translation>PDF: добавить три графика факторов</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <source>Print Preview...</source>
        <translation>Предварительный просмотр...</translation>
    </message>
    <message>
        <source>the pages could not be drawn</source>
        <translation>не удалось построить страницы</translation>
    </message>
    <message>
        <source>the printer could not be started</source>
        <translation>не удалось запустить печать</translation>
    </message>
    <message>
        <source>Open a folder of data files</source>
        <translation>Открыть папку с файлами данных</translation>
    </message>
    <message>
        <source>Group %1</source>
        <translation>Группа %1</translation>
    </message>
    <message>
        <source>Looking for data files...</source>
        <translation>Поиск файлов данных...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Cancelling: the subjects under way are finished...</source>
        <translation>Отмена: обработка начатых испытуемых завершается...</translation>
    </message>
    <message>
        <source>%1 of %2 data files done</source>
        <translation>Обработано файлов данных: %1 из %2</translation>
    </message>
    <message>
        <source>Time left: about %1</source>
        <translation>Осталось примерно %1</translation>
    </message>
    <message>
        <source>Export the group table</source>
        <translation>Экспорт таблицы группы</translation>
    </message>
    <message>
        <source>Excel workbook (*.xlsx);;CSV for a spreadsheet (*.csv)</source>
        <translation>Книга Excel (*.xlsx);;CSV для электронной таблицы (*.csv)</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Группа</translation>
    </message>
    <message>
        <source>Open folder...</source>
        <translation>Открыть папку...</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>Таблица</translation>
    </message>
    <message>
        <source>Export table...</source>
        <translation>Экспорт таблицы...</translation>
    </message>
</context>
<context>
    <name>OnScreenTest</name>
    <message>
        <source>Семантический дифференциал</source>
        <translation>Семантический дифференциал</translation>
    </message>
    <message>
        <source>Ответы не удаётся сохранить как черновик:

%1</source>
        <translation>Ответы не удаётся сохранить как черновик:

%1</translation>
    </message>
    <message>
        <source>Инструкция</source>
        <translation>Инструкция</translation>
    </message>
    <message>
        <source>&lt;p&gt;Сейчас на экране будут появляться понятия, одно за другим, всего 32. Каждое понятие нужно оценить по 18 шкалам. У каждой шкалы два противоположных слова, например «Печальное — Радостное», и семь кружков между ними.&lt;/p&gt;&lt;p&gt;Выберите кружок, который лучше всего передаёт ваше впечатление от понятия: чем ближе к слову, тем сильнее оно подходит. Средний кружок выбирайте, только если не подходит ни одно из двух слов.&lt;/p&gt;&lt;p&gt;Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое впечатление.&lt;/p&gt;&lt;p&gt;Клавиши: цифры 1–7 выбирают кружок слева направо и переходят к следующей шкале; стрелки передвигают выбор; Enter открывает следующее понятие. Мышью можно просто щёлкнуть по кружку.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Сейчас на экране будут появляться понятия, одно за другим, всего 32. Каждое понятие нужно оценить по 18 шкалам. У каждой шкалы два противоположных слова, например «Печальное — Радостное», и семь кружков между ними.&lt;/p&gt;&lt;p&gt;Выберите кружок, который лучше всего передаёт ваше впечатление от понятия: чем ближе к слову, тем сильнее оно подходит. Средний кружок выбирайте, только если не подходит ни одно из двух слов.&lt;/p&gt;&lt;p&gt;Правильных и неправильных ответов нет. Отвечайте быстро, не задумываясь: важно первое впечатление.&lt;/p&gt;&lt;p&gt;Клавиши: цифры 1–7 выбирают кружок слева направо и переходят к следующей шкале; стрелки передвигают выбор; Enter открывает следующее понятие. Мышью можно просто щёлкнуть по кружку.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Начать (Enter)</source>
        <translation>Начать (Enter)</translation>
    </message>
    <message>
        <source>← Назад</source>
        <translation>← Назад</translation>
    </message>
    <message>
        <source>Далее (Enter) →</source>
        <translation>Далее (Enter) →</translation>
    </message>
    <message>
        <source>Спасибо! Вы оценили все 32 понятия.</source>
        <translation>Спасибо! Вы оценили все 32 понятия.</translation>
    </message>
    <message>
        <source>Пригласите, пожалуйста, психолога. Ответы можно сохранить клавишей Enter.</source>
        <translation>Пригласите, пожалуйста, психолога. Ответы можно сохранить клавишей Enter.</translation>
    </message>
    <message>
        <source>Сохранить (Enter)</source>
        <translation>Сохранить (Enter)</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Прервать тест?</source>
        <translation>Прервать тест?</translation>
    </message>
    <message>
        <source>Тест ещё не сохранён. Прерванный тест остаётся черновиком: при следующем запуске программы его можно продолжить с того же места.</source>
        <translation>Тест ещё не сохранён. Прерванный тест остаётся черновиком: при следующем запуске программы его можно продолжить с того же места.</translation>
    </message>
    <message>
        <source>Продолжить тест</source>
        <translation>Продолжить тест</translation>
    </message>
    <message>
        <source>Прервать, сохранив черновик</source>
        <translation>Прервать, сохранив черновик</translation>
    </message>
    <message>
        <source>Прервать и удалить ответы</source>
        <translation>Прервать и удалить ответы</translation>
    </message>
    <message>
        <source>%1 %2 · %3 · оценок: %4 из 576 · порядок понятий: %5</source>
        <translation>%1 %2 · %3 · оценок: %4 из 576 · порядок понятий: %5</translation>
    </message>
    <message>
        <source>по номерам</source>
        <translation>по номерам</translation>
    </message>
    <message>
        <source>перемешанный</source>
        <translation>перемешанный</translation>
    </message>
</context>
<context>
    <name>PrintDialogs</name>
    <message>
        <source>Append the three factor charts</source>
        <translation>Добавить три графика факторов</translation>
    </message>
    <message>
        <source>Polvec</source>
        <translation>Polvec</translation>
    </message>
</context>
<context>
    <name>RatingsGrid</name>
    <message>
        <source>Edit ratings: %1</source>
        <translation>Исправление оценок: %1</translation>
    </message>
    <message>
        <source>Enter ratings: %1</source>
        <translation>Ввод оценок: %1</translation>
    </message>
    <message>
        <source>The ratings cannot be kept as a draft:

%1</source>
        <translation>Оценки не удаётся сохранить как черновик:

%1</translation>
    </message>
    <message>
        <source>%1   %2   %3</source>
        <translation>%1   %2   %3</translation>
    </message>
    <message>
        <source>&amp;Paste (Ctrl+V)</source>
        <translation>&amp;Вставить (Ctrl+V)</translation>
    </message>
    <message>
        <source>&amp;Save... (Ctrl+S)</source>
        <translation>&amp;Сохранить... (Ctrl+S)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Concept %1, scale %2:  1 = %3,  7 = %4</source>
        <translation>Понятие %1, шкала %2:  1 = %3,  7 = %4</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %2 ratings filled; %n outside 1 to 7 (marked red) to correct</source>
        <translation>
            <numerusform>Заполнено оценок: %1 из %2; %n оценка вне диапазона от 1 до 7 (выделена красным), исправьте её</numerusform>
            <numerusform>Заполнено оценок: %1 из %2; %n оценки вне диапазона от 1 до 7 (выделены красным), исправьте их</numerusform>
            <numerusform>Заполнено оценок: %1 из %2; %n оценок вне диапазона от 1 до 7 (выделены красным), исправьте их</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of %2 ratings filled</source>
        <translation>Заполнено оценок: %1 из %2</translation>
    </message>
    <message>
        <source>Nothing was pasted: row %1, column %2 of the copied block (concept %3, scale %4) holds &quot;%5&quot;, which is not a rating 1 to 7.</source>
        <translation>Ничего не вставлено: в строке %1, столбце %2 скопированного блока (понятие %3, шкала %4) стоит «%5», а это не оценка от 1 до 7.</translation>
    </message>
    <message>
        <source>Nothing was pasted: the clipboard holds no ratings.</source>
        <translation>Ничего не вставлено: в буфере обмена нет оценок.</translation>
    </message>
    <message>
        <source>Nothing was pasted: the copied block does not fit from concept %1, scale %2; row %3, column %4 of the block falls outside the grid.</source>
        <translation>Ничего не вставлено: скопированный блок не помещается, начиная с понятия %1, шкалы %2; строка %3, столбец %4 блока выходят за пределы таблицы.</translation>
    </message>
    <message>
        <source>Close without saving?</source>
        <translation>Закрыть без сохранения?</translation>
    </message>
    <message>
        <source>The ratings are not saved as a data file yet. Kept as a draft, they are offered again at the next start.</source>
        <translation>Оценки ещё не сохранены в файл данных. Если сохранить их как черновик, программа предложит их снова при следующем запуске.</translation>
    </message>
    <message>
        <source>Keep as a draft</source>
        <translation>Сохранить как черновик</translation>
    </message>
    <message>
        <source>Discard the ratings</source>
        <translation>Удалить оценки</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ReportPages</name>
    <message>
        <source>page %1 of %2</source>
        <translation>страница %1 из %2</translation>
    </message>
</context>
<context>
    <name>SubjectCollection</name>
    <message>
        <source>A test on screen</source>
        <translation>Тест на экране</translation>
    </message>
    <message>
        <source>Ratings typed from a form</source>
        <translation>Ввод оценок с бланка</translation>
    </message>
    <message>
        <source>A correction of ratings</source>
        <translation>Исправление оценок</translation>
    </message>
    <message>
        <source>Blank form for testing on paper (PDF)...</source>
        <translation>Бланк для тестирования на бумаге (PDF)...</translation>
    </message>
    <message>
        <source>To begin:</source>
        <translation>С чего начать:</translation>
    </message>
    <message>
        <source>Test a subject on screen</source>
        <translation>Протестировать испытуемого на экране</translation>
    </message>
    <message>
        <source>Enter ratings from a paper form</source>
        <translation>Ввести оценки с бумажного бланка</translation>
    </message>
    <message>
        <source>Open a data file</source>
        <translation>Открыть файл данных</translation>
    </message>
    <message>
        <source>Random ratings</source>
        <translation>Случайные оценки</translation>
    </message>
    <message>
        <source>The sample subjects are in %1</source>
        <translation>Примеры испытуемых находятся в папке %1</translation>
    </message>
    <message>
        <source>Save the subject&apos;s data file</source>
        <translation>Сохранение файла данных испытуемого</translation>
    </message>
    <message>
        <source>Unfinished subject</source>
        <translation>Незавершённый испытуемый</translation>
    </message>
    <message>
        <source>%1 of %2, last kept %3: %4 of 576 ratings given.</source>
        <translation>%1 — %2, последнее сохранение %3: дано оценок: %4 из 576.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Save as a data file...</source>
        <translation>Сохранить как файл данных...</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Позже</translation>
    </message>
    <message>
        <source>Discard the answers?</source>
        <translation>Удалить ответы?</translation>
    </message>
    <message>
        <source>The %1 ratings of %2 will be gone for good.</source>
        <translation>Оценки испытуемого %2 (%1) будут удалены безвозвратно.</translation>
    </message>
    <message>
        <source>Keep them</source>
        <translation>Оставить</translation>
    </message>
    <message>
        <source>Save the blank form</source>
        <translation>Сохранение бланка</translation>
    </message>
    <message>
        <source>Polvec blank form</source>
        <translation>Бланк Polvec</translation>
    </message>
</context>
<context>
    <name>SubjectHeaderForm</name>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>Label %1</source>
        <translation>Подпись %1</translation>
    </message>
    <message>
        <source>Value %1</source>
        <translation>Значение %1</translation>
    </message>
    <message>
        <source>Test a subject</source>
        <translation>Тестирование испытуемого</translation>
    </message>
    <message>
        <source>Enter ratings from a form</source>
        <translation>Ввод оценок с бланка</translation>
    </message>
    <message>
        <source>Edit ratings</source>
        <translation>Исправление оценок</translation>
    </message>
    <message>
        <source>&amp;Code:</source>
        <translation>&amp;Код:</translation>
    </message>
    <message>
        <source>Full &amp;name:</source>
        <translation>&amp;ФИО:</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>&amp;Дата:</translation>
    </message>
    <message>
        <source>Label and value %1:</source>
        <translation>Подпись и значение %1:</translation>
    </message>
    <message>
        <source>required; also the name of the data file</source>
        <translation>обязательно; это же и имя файла данных</translation>
    </message>
    <message>
        <source>&amp;Shuffle the order of the concepts for this subject</source>
        <translation>&amp;Перемешать порядок понятий для этого испытуемого</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (U+%2) cannot be stored in a data file, which holds Windows-1251 text only: Russian and Latin letters, digits and the usual signs.</source>
        <translation>«%1» (U+%2) нельзя записать в файл данных: он хранит только текст в кодировке Windows-1251 — русские и латинские буквы, цифры и обычные знаки.</translation>
    </message>
    <message>
        <source>%1: this text cannot be stored with the data file key &quot;%2&quot; (a character at this place would read back as a line break or end the file). Change a letter or add a blank.</source>
        <translation>%1: этот текст нельзя записать с ключом файла данных «%2» (знак на этом месте прочитается как конец строки или конец файла). Измените букву или добавьте пробел.</translation>
    </message>
    <message>
        <source>File names show &quot;_&quot; for &quot;%1&quot;.</source>
        <translation>В именах файлов вместо «%1» будет «_».</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>Operation not permitted</source>
        <translation>Операция не разрешена</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или каталога</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Нет такого устройства или адреса</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Невозможно выделить память</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Отказано в доступе</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Устройство или ресурс заняты</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Файл уже существует</translation>
    </message>
    <message>
        <source>Invalid cross-device link</source>
        <translation>Недопустимая ссылка между устройствами</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Нет такого устройства</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Это не каталог</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Это каталог</translation>
    </message>
    <message>
        <source>Invalid argument</source>
        <translation>Недопустимый аргумент</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Слишком много открытых файлов в системе</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>Text file busy</source>
        <translation>Исполняемый файл занят</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>На устройстве не осталось свободного места</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>Broken pipe</source>
        <translation>Обрыв канала</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Слишком длинное имя файла</translation>
    </message>
    <message>
        <source>Too many levels of symbolic links</source>
        <translation>Слишком много уровней символических ссылок</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Превышена дисковая квота</translation>
    </message>
    <message>
        <source>Directory not empty</source>
        <translation>Каталог не пуст</translation>
    </message>
    <message>
        <source>Stale file handle</source>
        <translation>Устаревший дескриптор файла</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Ресурс временно недоступен</translation>
    </message>
    <message>
        <source>Interrupted system call</source>
        <translation>Системный вызов прерван</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Semantic differential analysis of motivation</source>
        <translation>Анализ мотивации методом семантического дифференциала</translation>
    </message>
    <message>
        <source>A data file (.cry) to open at start.</source>
        <translation>Файл данных (.cry), открываемый при запуске.</translation>
    </message>
    <message>
        <source>[file]</source>
        <translation>[файл]</translation>
    </message>
</context>
</TS>
