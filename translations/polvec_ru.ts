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
    <name>AnswerEntryDialog</name>
    <message>
        <source>Open answers</source>
        <translation>Открыть ответы</translation>
    </message>
    <message>
        <source>Paste the block of text the subject sent, from &quot;-----BEGIN POLVEC ANSWER-----&quot; to &quot;-----END POLVEC ANSWER-----&quot;, or open the answer file the subject saved.</source>
        <translation>Вставьте блок текста, присланный испытуемым, от «-----BEGIN POLVEC ANSWER-----» до «-----END POLVEC ANSWER-----», или откройте файл ответов, который сохранил испытуемый.</translation>
    </message>
    <message>
        <source>Open a file...</source>
        <translation>Открыть файл...</translation>
    </message>
    <message>
        <source>Open the pasted answer</source>
        <translation>Открыть вставленный ответ</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>a block device; nothing is written to it</source>
        <translation>блочное устройство; в него ничего не записывается</translation>
    </message>
</context>
<context>
    <name>BackgroundGroupRun</name>
    <message>
        <source>Another batch is writing into %1: the group&apos;s files were not written</source>
        <translation>В папку %1 сейчас записывает другая обработка группы: файлы группы не записаны</translation>
    </message>
    <message>
        <source>%1 is the data file %2: the group&apos;s files were not written</source>
        <translation>%1 — это файл данных %2: файлы группы не записаны</translation>
    </message>
</context>
<context>
    <name>BatchInputs</name>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>cannot read the folder: %1</source>
        <translation>не удаётся прочитать папку: %1</translation>
    </message>
</context>
<context>
    <name>BatchRun</name>
    <message>
        <source>the data file changed while the batch ran (its code is not the one its files were named by)</source>
        <translation>файл данных изменился во время пакетной обработки (его код не тот, по которому названы его файлы)</translation>
    </message>
    <message numerus="yes">
        <source>The batch was interrupted: %n of %1 data files were not started.</source>
        <translation>
            <numerusform>Обработка группы прервана: не начат %n из %1 файлов данных.</numerusform>
            <numerusform>Обработка группы прервана: не начаты %n из %1 файлов данных.</numerusform>
            <numerusform>Обработка группы прервана: не начаты %n из %1 файлов данных.</numerusform>
        </translation>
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
    <name>ChartFiles</name>
    <message>
        <source>the picture could not be drawn</source>
        <translation>не удалось нарисовать изображение</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>analyze takes one data file</source>
        <translation>analyze принимает один файл данных</translation>
    </message>
    <message>
        <source>random takes no data file</source>
        <translation>random не принимает файлов данных</translation>
    </message>
    <message>
        <source>compare takes two data files, A and B</source>
        <translation>compare принимает два файла данных, A и B</translation>
    </message>
    <message>
        <source>write-cry takes no file besides --input and --output</source>
        <translation>write-cry не принимает файлов, кроме --input и --output</translation>
    </message>
    <message>
        <source>batch takes any number of files and folders</source>
        <translation>batch принимает любое число файлов и папок</translation>
    </message>
    <message>
        <source>%1; %2 is one too many</source>
        <translation>%1; %2 — лишний</translation>
    </message>
    <message>
        <source>%1 has no option %2</source>
        <translation>у команды %1 нет параметра %2</translation>
    </message>
    <message>
        <source>option %1 is given twice</source>
        <translation>параметр %1 указан дважды</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>invite takes no file besides --out</source>
        <translation>invite не принимает файлов, кроме --out</translation>
    </message>
    <message>
        <source>import takes one answer file</source>
        <translation>import принимает один файл ответа</translation>
    </message>
    <message>
        <source>invitations takes no file</source>
        <translation>invitations не принимает файлов</translation>
    </message>
    <message>
        <source>norms takes build, show, export or import and then files and folders</source>
        <translation>norms принимает build, show, export или import, а затем файлы и папки</translation>
    </message>
</context>
<context>
    <name>ComparisonController</name>
    <message>
        <source>Co&amp;mpare with...</source>
        <translation>Сра&amp;внить с...</translation>
    </message>
    <message>
        <source>Compare the open result (A) with another result (B): a retest or another person</source>
        <translation>Сравнить открытый результат (A) с другим результатом (B): повторное тестирование или другой человек</translation>
    </message>
    <message>
        <source>Compare %1 with result B</source>
        <translation>Сравнение %1 с результатом B</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>DataChecks</name>
    <message>
        <source>%1 of %2 ratings are outside 1..7 (first: concept %3, scale %4 = %5)</source>
        <translation>%1 из %2 оценок вне 1..7 (первая: понятие %3, шкала %4 = %5)</translation>
    </message>
    <message>
        <source>the code line is empty</source>
        <translation>строка кода пуста</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1, и %2</translation>
    </message>
    <message>
        <source>%1; is this a Polvec data file, and is the key right?</source>
        <translation>%1; это файл данных Polvec и верен ли ключ?</translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>a line is longer than %1 bytes: this is not a Polvec data file</source>
        <translation>строка длиннее %1 байт: это не файл данных Polvec</translation>
    </message>
    <message>
        <source>the data file key must be six lowercase Latin letters, not &quot;%1&quot;</source>
        <translation>ключ файла данных должен состоять из шести строчных латинских букв, а не «%1»</translation>
    </message>
    <message>
        <source>rating %1 does not fit a two-character field</source>
        <translation>оценка %1 не помещается в поле из двух символов</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>больше %1 байт</translation>
    </message>
    <message>
        <source>the date</source>
        <translation>дата</translation>
    </message>
    <message>
        <source>the code</source>
        <translation>код</translation>
    </message>
    <message>
        <source>the full name</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>label %1</source>
        <translation>подпись %1</translation>
    </message>
    <message>
        <source>value %1</source>
        <translation>значение %1</translation>
    </message>
    <message>
        <source>%1 holds a control character (U+%2), which a data file cannot store</source>
        <translation>%1: управляющий символ (U+%2) нельзя записать в файл данных</translation>
    </message>
    <message>
        <source>%1 holds &quot;%2&quot; (U+%3), which a data file cannot store: it holds Windows-1251 text only (Russian and Latin letters, digits and the usual signs)</source>
        <translation>%1: «%2» (U+%3) нельзя записать в файл данных: он хранит только текст в кодировке Windows-1251 (русские и латинские буквы, цифры и обычные знаки)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (character %2)</source>
        <translation>«%1» (символ № %2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (characters %2)</source>
        <translation>«%1» (символы № %2)</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; cannot be stored with the data file key &quot;%3&quot;, which would turn one of its letters into a line break or the end of the file; with %4 in capitals it would be stored</source>
        <translation>%1 «%2» нельзя записать с ключом файлов данных «%3»: ключ превратил бы одну из его букв в перевод строки или конец файла; если написать %4 заглавными буквами, текст запишется</translation>
    </message>
</context>
<context>
    <name>DistanceFile</name>
    <message>
        <source>this is the data file being analysed; its distance file would replace it</source>
        <translation>это анализируемый файл данных; файл расстояний заменил бы его</translation>
    </message>
</context>
<context>
    <name>DraftKeeper</name>
    <message>
        <source>The answers could not be kept as a draft, so the window stays open and nothing is lost. Save them as a data file, or free some room and close again.

%1</source>
        <translation>Ответы не удалось сохранить как черновик, поэтому окно остаётся открытым и ничего не теряется. Сохраните их в файл данных или освободите место на диске и закройте окно снова.

%1</translation>
    </message>
</context>
<context>
    <name>FailureWording</name>
    <message>
        <source>The command stopped on an unexpected error: %1</source>
        <translation>Команда прервана непредвиденной ошибкой: %1</translation>
    </message>
    <message>
        <source>%1

%2</source>
        <translation>%1

%2</translation>
    </message>
    <message>
        <source>The command stopped on an unexpected error.</source>
        <translation>Команда прервана непредвиденной ошибкой.</translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 КиБ</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 МиБ</translation>
    </message>
    <message>
        <source>%1 GiB</source>
        <translation>%1 ГиБ</translation>
    </message>
    <message>
        <source>%1 TiB</source>
        <translation>%1 ТиБ</translation>
    </message>
</context>
<context>
    <name>GifWriter</name>
    <message>
        <source>out of memory for the GIF palette</source>
        <translation>недостаточно памяти для палитры GIF</translation>
    </message>
    <message>
        <source>the picture is empty</source>
        <translation>изображение пустое</translation>
    </message>
    <message>
        <source>the picture cannot be reduced to 256 colours</source>
        <translation>изображение нельзя свести к 256 цветам</translation>
    </message>
    <message>
        <source>out of memory for the GIF picture</source>
        <translation>не хватает памяти для рисунка GIF</translation>
    </message>
    <message>
        <source>the GIF encoder failed: %1</source>
        <translation>ошибка записи GIF: %1</translation>
    </message>
</context>
<context>
    <name>GroupController</name>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Группа</translation>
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
    <message>
        <source>no free folder name</source>
        <translation>свободного имени папки нет</translation>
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
        <translation>ФИО</translation>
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
        <source>Check file</source>
        <translation>Проверить файл</translation>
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
        <translation>Поиск по коду или ФИО</translation>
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
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>this is the data file shown; it is not overwritten</source>
        <translation>это показанный файл данных; он не перезаписывается</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message>
        <source>PNG files (*.png)</source>
        <translation>Файлы PNG (*.png)</translation>
    </message>
    <message>
        <source>PNG files, twice the size (*.png)</source>
        <translation>Файлы PNG, вдвое крупнее (*.png)</translation>
    </message>
    <message>
        <source>PNG files, three times the size (*.png)</source>
        <translation>Файлы PNG, втрое крупнее (*.png)</translation>
    </message>
    <message>
        <source>SVG files (*.svg)</source>
        <translation>Файлы SVG (*.svg)</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The report was changed</source>
        <translation>Отчёт изменён</translation>
    </message>
    <message>
        <source>The report of %1 holds changes that are not saved. Save the report before it is replaced?</source>
        <translation>В отчёте испытуемого %1 есть несохранённые изменения. Сохранить отчёт, прежде чем он будет заменён?</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <source>Discard the changes</source>
        <translation>Отбросить изменения</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>NormChoice</name>
    <message>
        <source>Norms...</source>
        <translation>Нормы...</translation>
    </message>
    <message>
        <source>Without norms</source>
        <translation>Без норм</translation>
    </message>
    <message>
        <source>Norm set for the reports</source>
        <translation>Норма для отчетов</translation>
    </message>
    <message>
        <source>Norm files (*.json)</source>
        <translation>Файлы норм (*.json)</translation>
    </message>
    <message>
        <source>The norm file %1 cannot be used; the reports are made without norms.

%2</source>
        <translation>Файл нормы %1 нельзя использовать; отчеты строятся без норм.

%2</translation>
    </message>
    <message>
        <source>Norms: %1 (N = %2); from the next Open, Random or group run on</source>
        <translation>Нормы: %1 (N = %2); со следующего Open, Random или обработки группы</translation>
    </message>
</context>
<context>
    <name>NormMaking</name>
    <message>
        <source>Make norms from this group...</source>
        <translation>Построить норму по этой группе...</translation>
    </message>
    <message>
        <source>norms</source>
        <translation>нормы</translation>
    </message>
    <message>
        <source>No data file of %1 can go into a norm set.</source>
        <translation>Ни один файл данных из %1 не может войти в норму.</translation>
    </message>
    <message>
        <source>Norm file to make</source>
        <translation>Создаваемый файл нормы</translation>
    </message>
    <message>
        <source>Norm files (*.json)</source>
        <translation>Файлы норм (*.json)</translation>
    </message>
    <message>
        <source>%1 exists: a norm set is never changed in place; name a new file.</source>
        <translation>%1 уже есть: норма никогда не изменяется на месте; укажите новый файл.</translation>
    </message>
    <message>
        <source>Make norms from %1</source>
        <translation>Норма по группе %1</translation>
    </message>
    <message>
        <source>The norm set &quot;%1&quot; of %2 subjects is in %3.

Read the reports against it from the next Open or Random on?</source>
        <translation>Норма «%1» по %2 испытуемым записана в %3.

Сравнивать с ней отчёты, начиная со следующего открытия или случайного испытуемого?</translation>
    </message>
    <message>
        <source>Choose these norms</source>
        <translation>Выбрать эту норму</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Не сейчас</translation>
    </message>
    <message>
        <source>Reading the group&apos;s data files...</source>
        <translation>Чтение файлов данных группы...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>NormMakingDialog</name>
    <message>
        <source>Make norms from %1</source>
        <translation>Норма по группе %1</translation>
    </message>
    <message>
        <source>%1 subjects of the group go into the norm set. A norm set is never changed later: building again makes a new file.</source>
        <translation>В норму войдут %1 испытуемых группы. Норма потом никогда не изменяется: повторное построение создаёт новый файл.</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Название:</translation>
    </message>
    <message>
        <source>(the whole group only)</source>
        <translation>(только вся группа)</translation>
    </message>
    <message>
        <source>&amp;Group by:</source>
        <translation>&amp;Группировать по:</translation>
    </message>
    <message>
        <source>(no second label)</source>
        <translation>(без второго признака)</translation>
    </message>
    <message>
        <source>&amp;and by:</source>
        <translation>&amp;и по:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Файл:</translation>
    </message>
    <message>
        <source>Left out (failed or doubtful data files):</source>
        <translation>Не учтены (файлы данных с ошибками или сомнительные):</translation>
    </message>
    <message>
        <source>Make norms</source>
        <translation>Построить норму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>NormWorkbook</name>
    <message>
        <source>the workbook&apos;s file could not be created</source>
        <translation>не удалось создать файл книги</translation>
    </message>
    <message>
        <source>there was not enough memory for the workbook</source>
        <translation>для книги не хватило памяти</translation>
    </message>
    <message>
        <source>the workbook could not be finished</source>
        <translation>не удалось завершить книгу</translation>
    </message>
    <message>
        <source>the workbook could not be written (library error %1)</source>
        <translation>не удалось записать книгу (ошибка библиотеки %1)</translation>
    </message>
    <message>
        <source>the sheet &quot;%1&quot; is missing</source>
        <translation>нет листа «%1»</translation>
    </message>
    <message>
        <source>the finished workbook does not read back as the same norm set</source>
        <translation>готовая книга при обратном чтении не даёт ту же норму</translation>
    </message>
</context>
<context>
    <name>Norms</name>
    <message>
        <source>A norm set needs at least one analysed subject.</source>
        <translation>Для нормы нужен хотя бы один проанализированный испытуемый.</translation>
    </message>
    <message>
        <source>Not a norm file of this program: %1.</source>
        <translation>Это не файл нормы этой программы: %1.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is missing</source>
        <translation>нет «%1»</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an object</source>
        <translation>«%1» не является объектом</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a list</source>
        <translation>«%1» не является списком</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a text</source>
        <translation>«%1» не является текстом</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a finite number</source>
        <translation>«%1» не является конечным числом</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a count of subjects</source>
        <translation>«%1» не является числом испытуемых</translation>
    </message>
    <message>
        <source>&quot;%1&quot; counts more subjects than its group</source>
        <translation>в «%1» испытуемых больше, чем в группе</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is negative</source>
        <translation>«%1» отрицательно</translation>
    </message>
    <message>
        <source>the percentiles of &quot;%1&quot; are out of order</source>
        <translation>процентили «%1» идут не по порядку</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2 concepts instead of %3</source>
        <translation>в «%1» %2 понятий вместо %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not concept %2, %3</source>
        <translation>«%1» — не понятие %2, %3</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>больше %1 байт</translation>
    </message>
    <message>
        <source>not valid JSON at byte %1 (%2)</source>
        <translation>неверный JSON в байте %1 (%2)</translation>
    </message>
    <message>
        <source>the file holds no object</source>
        <translation>в файле нет объекта</translation>
    </message>
    <message>
        <source>The norm file has layout version %1; this program reads version %2.</source>
        <translation>Файл нормы имеет версию формата %1; эта программа читает версию %2.</translation>
    </message>
    <message>
        <source>more than two grouping labels</source>
        <translation>больше двух признаков группировки</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not give one value per grouping label</source>
        <translation>в «%1» не по одному значению на признак группировки</translation>
    </message>
    <message>
        <source>Not a norm table of this program: %1.</source>
        <translation>Это не таблица нормы этой программы: %1.</translation>
    </message>
    <message>
        <source>%1, column &quot;%2&quot;: %3</source>
        <translation>%1, столбец «%2»: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>«%1» не число</translation>
    </message>
    <message>
        <source>%1 is not a count of subjects</source>
        <translation>%1 не число испытуемых</translation>
    </message>
    <message>
        <source>the table &quot;About&quot; does not start with the heading &quot;field&quot;</source>
        <translation>таблица «About» не начинается с заголовка «field»</translation>
    </message>
    <message>
        <source>the value &quot;%1&quot; of &quot;%2&quot; is given twice</source>
        <translation>значение «%1» признака «%2» указано дважды</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no field of a norm set</source>
        <translation>«%1» не поле нормы</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is given twice</source>
        <translation>«%1» указано дважды</translation>
    </message>
    <message>
        <source>the field &quot;%1&quot; is missing from the table &quot;About&quot;</source>
        <translation>в таблице «About» нет поля «%1»</translation>
    </message>
    <message>
        <source>the table &quot;Norms&quot; is missing</source>
        <translation>нет таблицы «Norms»</translation>
    </message>
    <message>
        <source>the column is given twice</source>
        <translation>столбец указан дважды</translation>
    </message>
    <message>
        <source>%1: the column &quot;%2&quot; is missing</source>
        <translation>%1: нет столбца «%2»</translation>
    </message>
    <message>
        <source>the group&apos;s N does not fit sample_n</source>
        <translation>N группы не согласуется с sample_n</translation>
    </message>
    <message>
        <source>the group differs from its first row (%1)</source>
        <translation>группа расходится со своей первой строкой (%1)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is none of F1, F2, F3, %2</source>
        <translation>«%1» не F1, F2, F3 и не %2</translation>
    </message>
    <message>
        <source>concept %1 is not &quot;%2&quot;</source>
        <translation>понятие %1 не «%2»</translation>
    </message>
    <message>
        <source>this figure of the group is given twice (first %1)</source>
        <translation>эта величина группы указана дважды (впервые: %1)</translation>
    </message>
    <message>
        <source>counts more subjects than its group</source>
        <translation>испытуемых больше, чем в группе</translation>
    </message>
    <message>
        <source>the deviation is negative</source>
        <translation>отклонение отрицательно</translation>
    </message>
    <message>
        <source>the deviation of %1 subjects is missing</source>
        <translation>нет отклонения для %1 испытуемых</translation>
    </message>
    <message>
        <source>the percentiles are out of order</source>
        <translation>процентили не по порядку</translation>
    </message>
    <message>
        <source>the table &quot;Norms&quot; has no rows of group %1</source>
        <translation>в таблице «Norms» нет строк группы %1</translation>
    </message>
    <message>
        <source>group %1 has no row for %2</source>
        <translation>у группы %1 нет строки для %2</translation>
    </message>
    <message>
        <source>the table &quot;Norms&quot; has no rows</source>
        <translation>в таблице «Norms» нет строк</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>строка %1</translation>
    </message>
    <message>
        <source>the quoted field begun on line %1 does not end</source>
        <translation>поле в кавычках, начатое в строке %1, не закрыто</translation>
    </message>
    <message>
        <source>line %1: text follows a quoted field</source>
        <translation>строка %1: после поля в кавычках идёт текст</translation>
    </message>
    <message>
        <source>the text is not UTF-8</source>
        <translation>текст не в UTF-8</translation>
    </message>
    <message>
        <source>sheet &quot;%1&quot;, row %2</source>
        <translation>лист «%1», строка %2</translation>
    </message>
    <message>
        <source>a grouping label is empty</source>
        <translation>признак группировки пуст</translation>
    </message>
</context>
<context>
    <name>OnScreenTest</name>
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
    <message>
        <source>Семантический дифференциал - %1</source>
        <translation>Семантический дифференциал - %1</translation>
    </message>
    <message>
        <source>Тест ещё не сохранён. Прерванный тест остаётся черновиком: его можно продолжить с того же места (меню «Создать» &gt; «Продолжить незавершённое...» или при следующем запуске программы).</source>
        <translation>Тест ещё не сохранён. Прерванный тест остаётся черновиком: его можно продолжить с того же места (меню «Создать» &gt; «Продолжить незавершённое...» или при следующем запуске программы).</translation>
    </message>
</context>
<context>
    <name>OutFolder</name>
    <message>
        <source>left by an earlier run that this one does not describe, and it cannot be removed: %1</source>
        <translation>остался от прежней обработки, которую эта не описывает, и его не удаётся удалить: %1</translation>
    </message>
</context>
<context>
    <name>OutFolderLock</name>
    <message>
        <source>not a plain file, as a batch&apos;s lock file is; remove it and start the batch again</source>
        <translation>не обычный файл, каким должен быть файл блокировки обработки группы; удалите его и запустите обработку снова</translation>
    </message>
</context>
<context>
    <name>OverviewCommand</name>
    <message>
        <source>Overview</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Save the overview page</source>
        <translation>Сохранение страницы обзора</translation>
    </message>
    <message>
        <source>the printer could not be started</source>
        <translation>не удалось запустить печать</translation>
    </message>
</context>
<context>
    <name>OverviewView</name>
    <message>
        <source>Save page...</source>
        <translation>Сохранить страницу...</translation>
    </message>
    <message>
        <source>Print page...</source>
        <translation>Печать страницы...</translation>
    </message>
</context>
<context>
    <name>PrintDialogs</name>
    <message>
        <source>Append the three factor charts</source>
        <translation>Добавить три графика факторов</translation>
    </message>
</context>
<context>
    <name>ProgramFolders</name>
    <message>
        <source>the folder cannot be made: %1</source>
        <translation>папку не удаётся создать: %1</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Диск</translation>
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
    <message>
        <source>The ratings are not saved as a data file yet. Kept as a draft, they are offered again at the next start, and New &gt; Resume unfinished... lists them at any time.</source>
        <translation>Оценки ещё не сохранены в файл данных. Если сохранить их как черновик, программа предложит их снова при следующем запуске, а пункт «Создать» &gt; «Продолжить незавершённое...» покажет их в любой момент.</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>the PDF pages could not be drawn</source>
        <translation>не удалось построить страницы PDF</translation>
    </message>
</context>
<context>
    <name>SaveCommands</name>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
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
        <source>PDF: append the three factor charts</source>
        <translation>PDF: добавить три графика факторов</translation>
    </message>
    <message>
        <source>the pages could not be drawn</source>
        <translation>не удалось построить страницы</translation>
    </message>
    <message>
        <source>the printer could not be started</source>
        <translation>не удалось запустить печать</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>the settings file cannot be read</source>
        <translation>не удаётся прочитать файл настроек</translation>
    </message>
    <message>
        <source>line %1 is not UTF-8 text (as Windows-1251 it reads %2); save the file as UTF-8</source>
        <translation>строка %1 — не текст UTF-8 (в кодировке Windows-1251 она читается как %2); сохраните файл в UTF-8</translation>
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
    <message>
        <source>Test a subject...</source>
        <translation>Протестировать испытуемого...</translation>
    </message>
    <message>
        <source>Enter ratings from a form...</source>
        <translation>Ввести оценки с бланка...</translation>
    </message>
    <message>
        <source>Edit ratings...</source>
        <translation>Исправить оценки...</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>Соз&amp;дать</translation>
    </message>
    <message>
        <source>Resume unfinished...</source>
        <translation>Продолжить незавершённое...</translation>
    </message>
    <message>
        <source>Previous versions...</source>
        <translation>Предыдущие версии...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is still open. Save it, or close it (its answers stay a draft), before another subject is collected.</source>
        <translation>Окно «%1» ещё открыто. Сохраните его или закройте (ответы останутся черновиком), прежде чем начинать другого испытуемого.</translation>
    </message>
    <message>
        <source>A draft cannot be read</source>
        <translation>Черновик не удаётся прочитать</translation>
    </message>
    <message>
        <source>Open the drafts folder</source>
        <translation>Открыть папку черновиков</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Unfinished subjects</source>
        <translation>Незавершённые испытуемые</translation>
    </message>
    <message>
        <source>No unfinished subject is waiting.</source>
        <translation>Незавершённых испытуемых нет.</translation>
    </message>
    <message>
        <source>Tests and typed entries not saved as data files yet, oldest first. Resume one to go on where it stopped.</source>
        <translation>Тесты и ввод оценок, ещё не сохранённые в файлы данных, начиная с самых старых. Выберите «Продолжить», чтобы вернуться к месту остановки.</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Испытуемый</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Ratings given</source>
        <translation>Дано оценок</translation>
    </message>
    <message>
        <source>Last kept</source>
        <translation>Последнее сохранение</translation>
    </message>
    <message>
        <source>%1 of 576</source>
        <translation>%1 из 576</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Save the correction</source>
        <translation>Сохранение исправления</translation>
    </message>
    <message>
        <source>Replace the data file &quot;%1&quot; with the corrected ratings?

%2

The file as it is now is kept as a previous version outside the Data folder (New &gt; Previous versions...), so that a group run counts the subject once.</source>
        <translation>Заменить файл данных «%1» исправленными оценками?

%2

Файл в нынешнем виде сохраняется как предыдущая версия вне папки Data («Создать» &gt; «Предыдущие версии...»), так что при обработке группы испытуемый учитывается один раз.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Save as a new file...</source>
        <translation>Сохранить в новый файл...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The data file was changed</source>
        <translation>Файл данных изменён</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was removed or renamed after it was opened.

%2

Save the corrected ratings under its name anyway?</source>
        <translation>Файл «%1» удалён или переименован после того, как был открыт.

%2

Всё равно сохранить исправленные оценки под этим именем?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was changed after it was opened, by another program or another user.

%2

Replace it anyway? What it holds now is kept as a previous version too.</source>
        <translation>Файл «%1» изменён после того, как был открыт, другой программой или другим пользователем.

%2

Всё равно заменить его? Его нынешнее содержимое тоже сохраняется как предыдущая версия.</translation>
    </message>
    <message>
        <source>Replace anyway</source>
        <translation>Всё равно заменить</translation>
    </message>
    <message>
        <source>Previous versions</source>
        <translation>Предыдущие версии</translation>
    </message>
    <message>
        <source>No previous version is kept yet. Each time Edit ratings replaces a data file, the file as it was is kept here.</source>
        <translation>Предыдущих версий пока нет. Каждый раз, когда «Исправить оценки» заменяет файл данных, прежний файл сохраняется здесь.</translation>
    </message>
    <message>
        <source>The data files as they were before a correction or a restore replaced them, newest first. They are kept in %1, outside the Data folder, so that group runs never see them.</source>
        <translation>Файлы данных в том виде, в каком они были до замены исправлением или восстановлением, начиная с самых новых. Они хранятся в папке %1, вне папки Data, поэтому при обработке группы не учитываются.</translation>
    </message>
    <message>
        <source>Data file</source>
        <translation>Файл данных</translation>
    </message>
    <message>
        <source>Kept</source>
        <translation>Сохранено</translation>
    </message>
    <message>
        <source>(cannot be read)</source>
        <translation>(не читается)</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(неизвестно)</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>Восстановить...</translation>
    </message>
    <message>
        <source>Open the versions folder</source>
        <translation>Открыть папку версий</translation>
    </message>
    <message>
        <source>Restore a previous version</source>
        <translation>Восстановление предыдущей версии</translation>
    </message>
    <message>
        <source>Put back &quot;%1&quot; as it was on %2?

%3

What the file holds now is kept as a previous version.</source>
        <translation>Вернуть файл «%1» в том виде, в каком он был %2?

%3

Нынешнее содержимое файла сохраняется как предыдущая версия.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message numerus="yes">
        <source>Drafts of unfinished subjects that could not be read: %n. Cut short by a crash or a full disk, or damaged, they cannot be offered:

%1

Nothing was deleted: the files are kept as they are in
%2</source>
        <translation>
            <numerusform>Не удалось прочитать %n черновик незавершённого испытуемого. Он оборван из-за сбоя или переполненного диска либо повреждён и не может быть предложен:

%1

Ничего не удалено: файл сохранён как есть в папке
%2</numerusform>
            <numerusform>Не удалось прочитать %n черновика незавершённых испытуемых. Они оборваны из-за сбоя или переполненного диска либо повреждены и не могут быть предложены:

%1

Ничего не удалено: файлы сохранены как есть в папке
%2</numerusform>
            <numerusform>Не удалось прочитать %n черновиков незавершённых испытуемых. Они оборваны из-за сбоя или переполненного диска либо повреждены и не могут быть предложены:

%1

Ничего не удалено: файлы сохранены как есть в папке
%2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unfinished subjects waiting after this one: %n.</source>
        <translation>
            <numerusform>После него ждёт ещё %n незавершённый испытуемый.</numerusform>
            <numerusform>После него ждут ещё %n незавершённых испытуемых.</numerusform>
            <numerusform>После него ждут ещё %n незавершённых испытуемых.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drafts in %1 that could not be read: %n. They are kept there as they are.</source>
        <translation>
            <numerusform>В папке %1 не удалось прочитать %n черновик; он сохранён там как есть.</numerusform>
            <numerusform>В папке %1 не удалось прочитать %n черновика; они сохранены там как есть.</numerusform>
            <numerusform>В папке %1 не удалось прочитать %n черновиков; они сохранены там как есть.</numerusform>
        </translation>
    </message>
    <message>
        <source>Invite to test remotely...</source>
        <translation>Пригласить на тест удалённо...</translation>
    </message>
    <message>
        <source>Open answers...</source>
        <translation>Открыть ответы...</translation>
    </message>
    <message>
        <source>Save the invitation page</source>
        <translation>Сохранить страницу приглашения</translation>
    </message>
    <message>
        <source>Open the subject&apos;s answers</source>
        <translation>Открыть ответы испытуемого</translation>
    </message>
    <message>
        <source>this holds the earlier import of the same answer; it is not overwritten</source>
        <translation>здесь уже сохранён прежний импорт этого же ответа; файл не перезаписывается</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>отправлено</translation>
    </message>
    <message>
        <source>answered, not saved</source>
        <translation>ответ получен, не сохранён</translation>
    </message>
    <message>
        <source>imported</source>
        <translation>импортировано</translation>
    </message>
    <message>
        <source>withdrawn</source>
        <translation>отозвано</translation>
    </message>
    <message>
        <source>Invitations</source>
        <translation>Приглашения</translation>
    </message>
    <message>
        <source>No invitation to test remotely has been sent yet.</source>
        <translation>Приглашений на удалённое тестирование ещё не отправлялось.</translation>
    </message>
    <message>
        <source>The invitations sent to test remotely. The answer to a withdrawn invitation is refused.</source>
        <translation>Отправленные приглашения на удалённое тестирование. Ответ на отозванное приглашение не принимается.</translation>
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
        <source>Sent</source>
        <translation>Отправлено</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation>Приглашение</translation>
    </message>
    <message>
        <source>Withdraw...</source>
        <translation>Отозвать...</translation>
    </message>
    <message>
        <source>Withdraw the invitation</source>
        <translation>Отозвать приглашение</translation>
    </message>
    <message>
        <source>Withdraw the invitation of %1 (%2)? An answer to it will be refused from now on; this cannot be undone.</source>
        <translation>Отозвать приглашение %1 (%2)? Ответ на него больше не будет приниматься; отменить это нельзя.</translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation>Отозвать</translation>
    </message>
    <message>
        <source>Invitations...</source>
        <translation>Приглашения...</translation>
    </message>
    <message>
        <source>Open answers</source>
        <translation>Открыть ответы</translation>
    </message>
    <message>
        <source>Import it again as a new data file? The earlier data file stays as it is.</source>
        <translation>Импортировать его ещё раз как новый файл данных? Прежний файл данных останется как есть.</translation>
    </message>
    <message>
        <source>Import again</source>
        <translation>Импортировать ещё раз</translation>
    </message>
</context>
<context>
    <name>SubjectHeaderForm</name>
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
        <source>File names show &quot;_&quot; for &quot;%1&quot;.</source>
        <translation>В именах файлов вместо «%1» будет «_».</translation>
    </message>
    <message>
        <source>File names show &quot;_&quot; for &quot;%1&quot; and for the leading &quot;.&quot;.</source>
        <translation>В именах файлов вместо «%1» и вместо точки в начале будет «_».</translation>
    </message>
    <message>
        <source>File names show &quot;_&quot; for the leading &quot;.&quot;.</source>
        <translation>В именах файлов вместо точки в начале будет «_».</translation>
    </message>
    <message>
        <source>Use capital letters: %1</source>
        <translation>Заглавными буквами: %1</translation>
    </message>
</context>
<context>
    <name>SummaryXlsx</name>
    <message>
        <source>there was not enough memory for the workbook</source>
        <translation>недостаточно памяти для рабочей книги</translation>
    </message>
    <message>
        <source>the workbook&apos;s file could not be created</source>
        <translation>не удалось создать файл рабочей книги</translation>
    </message>
    <message>
        <source>the temporary files for the workbook could not be made</source>
        <translation>не удалось создать временные файлы для рабочей книги</translation>
    </message>
    <message>
        <source>the workbook&apos;s temporary files could not be read back</source>
        <translation>не удалось прочитать временные файлы рабочей книги</translation>
    </message>
    <message>
        <source>the workbook could not be packed</source>
        <translation>не удалось упаковать рабочую книгу</translation>
    </message>
    <message>
        <source>the workbook could not be written (library error %1)</source>
        <translation>не удалось записать рабочую книгу (ошибка библиотеки %1)</translation>
    </message>
    <message>
        <source>a sheet&apos;s rows could not be written</source>
        <translation>не удалось записать строки листа</translation>
    </message>
    <message>
        <source>the workbook could not be finished</source>
        <translation>не удалось завершить рабочую книгу</translation>
    </message>
    <message>
        <source>a part of the workbook could not be written</source>
        <translation>не удалось записать часть рабочей книги</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>not enough free space to write the workbook: it needs about %1 MB in %2 while it is written, %3 MB are free</source>
        <translation>недостаточно свободного места для рабочей книги: во время записи ей нужно около %1 МБ в %2, а свободно %3 МБ</translation>
    </message>
    <message>
        <source>the finished workbook cannot be read back as a zip file</source>
        <translation>готовую рабочую книгу не удаётся прочитать как zip-файл</translation>
    </message>
    <message>
        <source>the finished workbook is damaged: its part %1 cannot be read</source>
        <translation>готовая рабочая книга повреждена: её часть %1 не читается</translation>
    </message>
    <message>
        <source>the finished workbook is damaged: its part %1 does not match its checksum</source>
        <translation>готовая рабочая книга повреждена: её часть %1 не совпадает со своей контрольной суммой</translation>
    </message>
    <message>
        <source>the finished workbook is incomplete: the sheet &quot;%1&quot; holds %2 of the %3 rows written</source>
        <translation>готовая рабочая книга неполна: на листе «%1» %2 из %3 записанных строк</translation>
    </message>
    <message>
        <source>the finished workbook is incomplete: the sheet &quot;%1&quot; holds %2 of the %3 cells written</source>
        <translation>готовая рабочая книга неполна: на листе «%1» %2 из %3 записанных ячеек</translation>
    </message>
    <message>
        <source>the finished workbook is damaged: its part %1 is not well-formed XML</source>
        <translation>готовая рабочая книга повреждена: её часть %1 содержит испорченный XML</translation>
    </message>
    <message>
        <source>the finished workbook is incomplete: the sheet &quot;%1&quot; is missing</source>
        <translation>готовая рабочая книга неполна: нет листа «%1»</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>out of memory</source>
        <translation>недостаточно памяти</translation>
    </message>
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
    <name>WorkbookReader</name>
    <message>
        <source>the workbook is damaged: its part %1 cannot be read</source>
        <translation>книга повреждена: её часть %1 не читается</translation>
    </message>
    <message>
        <source>the workbook&apos;s part %1 unpacks to more than %2 bytes</source>
        <translation>часть книги %1 распаковывается более чем в %2 байт</translation>
    </message>
    <message>
        <source>the workbook is damaged: its part %1 does not match its checksum</source>
        <translation>книга повреждена: её часть %1 не совпадает со своей контрольной суммой</translation>
    </message>
    <message>
        <source>the workbook has no part %1</source>
        <translation>в книге нет части %1</translation>
    </message>
    <message>
        <source>the workbook is damaged: its part %1 is not well-formed XML</source>
        <translation>книга повреждена: её часть %1 не является правильным XML</translation>
    </message>
    <message>
        <source>the workbook is damaged: a cell of %1 names a text it does not hold</source>
        <translation>книга повреждена: ячейка в %1 ссылается на отсутствующий текст</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>файла нет</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>больше %1 байт</translation>
    </message>
    <message>
        <source>not a workbook (the file is no zip file, or one cut short)</source>
        <translation>это не книга (файл не zip-архив или обрезан)</translation>
    </message>
    <message>
        <source>the workbook is damaged: the sheet &quot;%1&quot; has no part</source>
        <translation>книга повреждена: у листа «%1» нет части</translation>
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
<context>
    <name>polvec-cli</name>
    <message>
        <source>the PDF pages could not be drawn</source>
        <translation>не удалось построить страницы PDF</translation>
    </message>
    <message>
        <source>%1: the code &quot;%2&quot; names an earlier subject&apos;s files; this subject&apos;s files are named &quot;%3&quot;</source>
        <translation>%1: код «%2» уже дал имя файлам одного из предыдущих испытуемых; файлы этого испытуемого названы «%3»</translation>
    </message>
    <message>
        <source>%1 more subjects renamed (column output_name of summary.csv)</source>
        <translation>переименованы ещё испытуемые: %1 (столбец output_name в summary.csv)</translation>
    </message>
    <message>
        <source>%1 of %2 data files could not be analysed (listed in %3)</source>
        <translation>не удалось проанализировать файлы данных: %1 из %2 (список в %3)</translation>
    </message>
    <message>
        <source>name the data files or folders to analyse</source>
        <translation>укажите файлы данных или папки для анализа</translation>
    </message>
    <message>
        <source>--out DIR names the folder for the results</source>
        <translation>--out DIR задаёт папку для результатов</translation>
    </message>
    <message>
        <source>--jobs takes a number of threads from 1 to 9999</source>
        <translation>--jobs принимает число потоков от 1 до 9999</translation>
    </message>
    <message>
        <source>--with-charts goes with --pdf</source>
        <translation>--with-charts указывается вместе с --pdf</translation>
    </message>
    <message>
        <source>--gif and --chart both name the factor pair: give one</source>
        <translation>и --gif, и --chart задают пару факторов: укажите что-то одно</translation>
    </message>
    <message>
        <source>%1 takes the factor pair 12, 13 or 23</source>
        <translation>%1 принимает пару факторов 12, 13 или 23</translation>
    </message>
    <message>
        <source>--html writes group.html and goes with --group-report</source>
        <translation>--html записывает group.html и указывается вместе с --group-report</translation>
    </message>
    <message>
        <source>--chart-format takes gif, png, svg or pdf</source>
        <translation>--chart-format принимает gif, png, svg или pdf</translation>
    </message>
    <message>
        <source>--chart-format goes with --chart 12|13|23</source>
        <translation>--chart-format указывается вместе с --chart 12|13|23</translation>
    </message>
    <message>
        <source>charts and PDF reports are not available in this build</source>
        <translation>графики и отчёты PDF в этой сборке недоступны</translation>
    </message>
    <message>
        <source>--key takes six lowercase Latin letters</source>
        <translation>--key принимает шесть строчных латинских букв</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>это не папка</translation>
    </message>
    <message>
        <source>no data files (*.cry) found</source>
        <translation>файлы данных (*.cry) не найдены</translation>
    </message>
    <message>
        <source>--scale belongs to --png</source>
        <translation>--scale относится к --png</translation>
    </message>
    <message>
        <source>--chart 12|13|23 goes with --gif, --png, --svg or --pdf FILE</source>
        <translation>--chart 12|13|23 указывается вместе с --gif, --png, --svg или --pdf FILE</translation>
    </message>
    <message>
        <source>--scale takes 1, 2 or 3 and goes with --png</source>
        <translation>--scale принимает 1, 2 или 3 и указывается вместе с --png</translation>
    </message>
    <message>
        <source>--with-charts goes with --format pdf</source>
        <translation>--with-charts указывается вместе с --format pdf</translation>
    </message>
    <message>
        <source>unknown --format &quot;%1&quot; (text, marked, rtf, html or pdf)</source>
        <translation>неизвестный --format «%1» (text, marked, rtf, html или pdf)</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>стандартный вывод: %1</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>ошибка записи</translation>
    </message>
    <message>
        <source>analyze takes one data file</source>
        <translation>analyze принимает один файл данных</translation>
    </message>
    <message>
        <source>write-cry needs --input DESCRIPTION and --output FILE.cry</source>
        <translation>для write-cry нужны --input DESCRIPTION и --output FILE.cry</translation>
    </message>
    <message>
        <source>%1: more than 32 rating rows</source>
        <translation>%1: больше 32 строк оценок</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; is not a rating 0..99</source>
        <translation>%1:%2: «%3» — не оценка от 0 до 99</translation>
    </message>
    <message>
        <source>%1:%2: a rating row needs 18 ratings</source>
        <translation>%1:%2: в строке оценок должно быть 18 оценок</translation>
    </message>
    <message>
        <source>%1: a description needs 9 header lines and 32 rating rows</source>
        <translation>%1: в описании должны быть 9 строк заголовка и 32 строки оценок</translation>
    </message>
    <message>
        <source>compare takes two data files, A and B</source>
        <translation>compare принимает два файла данных, A и B</translation>
    </message>
    <message>
        <source>unknown --format &quot;%1&quot; (text, marked, rtf, html or json)</source>
        <translation>неизвестный --format «%1» (text, marked, rtf, html или json)</translation>
    </message>
    <message>
        <source>analyze and random run the Open and Random commands of the window: the report goes to
standard output (or --output), the distance file to the Results folder beside the program,
the one polvec.ini names (the installed package: ~/Polvec/Results) or --results. Report
numbers use the decimal separator of the locale (LC_ALL, LC_NUMERIC, LANG). The data file
key comes from --key, else from polvec.ini beside the program, else the default.
</source>
        <translation>analyze и random выполняют команды окна Open и Random: отчёт выводится на стандартный
вывод (или в --output), файл расстояний записывается в папку Results рядом с программой,
в папку из polvec.ini (у установленного пакета ~/Polvec/Results) или в --results. Числа
в отчёте пишутся с десятичным разделителем локали (LC_ALL, LC_NUMERIC, LANG). Ключ файла
данных берётся из --key, иначе из polvec.ini рядом с программой, иначе используется ключ
по умолчанию.
</translation>
    </message>
    <message>
        <source>--format pdf writes the report on A4 landscape pages with a running header and page
numbers; --with-charts appends the three factor planes, one per page.
</source>
        <translation>--format pdf записывает отчёт на альбомные страницы A4 с колонтитулом и номерами
страниц; --with-charts добавляет три факторные плоскости, по одной на страницу.
</translation>
    </message>
    <message>
        <source>--chart also draws the factor chart of that pair (Factors [1-2], [1-3], [2-3]) as the
window shows it, concept list hidden, and writes it as a GIF, PNG (at --scale times the
screen size), SVG or PDF picture; no display is needed for any output.
</source>
        <translation>--chart рисует также график этой пары факторов (Factors [1-2], [1-3], [2-3]) так, как
его показывает окно, без списка понятий, и записывает его как изображение GIF, PNG
(в --scale раз больше экранного), SVG или PDF; дисплей для этого не нужен.
</translation>
    </message>
    <message>
        <source>compare reports how result B differs from result A (a retest, or another person): the
concept means, the value ranks, the agreement, the distances and the movement of each
concept; --format json gives the same figures for scripts. No distance file is written.
With --chart it also draws the shift chart of that pair: A&apos;s points hollow, B&apos;s filled,
an arrow from A to B, labels for the five concepts that moved most.
</source>
        <translation>compare сообщает, чем результат B отличается от результата A (повторное тестирование
или другой человек): средние по понятиям, ранги ценности, согласованность, расстояния
и смещение каждого понятия; --format json даёт те же показатели для скриптов. Файл
расстояний не записывается. С --chart рисуется также график смещений этой пары: точки A
полые, точки B закрашены, стрелка от A к B, подписи у пяти понятий, сместившихся сильнее всего.
</translation>
    </message>
    <message>
        <source>write-cry makes a data file from a text description: nine header lines (date, code, full
name, three label and value pairs), then 32 rows of 18 ratings separated by blanks.
</source>
        <translation>write-cry создаёт файл данных по текстовому описанию: девять строк заголовка (дата, код,
ФИО, три пары «подпись — значение»), затем 32 строки по 18 оценок через пробел.
</translation>
    </message>
    <message>
        <source>--group-report also describes the whole group in group.rtf (and group.html with --html,
group.pdf with --pdf): each concept&apos;s means over the subjects with their SD, the concepts
ranked by the group&apos;s F1 mean, and the subjects with the report&apos;s warning signs; group.json
holds the same figures for scripts.
</source>
        <translation>--group-report описывает также всю группу в group.rtf (и в group.html с --html,
в group.pdf с --pdf): средние по испытуемым для каждого понятия с их SD, понятия по рангу
группового среднего F1 и испытуемых с настораживающими признаками отчёта; group.json
содержит те же показатели для скриптов.
</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Использование:</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>неизвестная команда «%1»</translation>
    </message>
    <message>
        <source>Every option may be written --name=value; &quot;-&quot; as any output is standard output; no output
may name an input file or another output. polvec-cli --version prints the version.
</source>
        <translation>Любой параметр можно записать как --имя=значение; «-» вместо любого вывода — стандартный
вывод; вывод не может указывать на входной файл или на другой вывод. polvec-cli --version
печатает версию.
</translation>
    </message>
    <message>
        <source>--jobs %1: %2 threads (at most one per data file, %3, and four per core, %4)</source>
        <translation>--jobs %1: будет потоков: %2 (не больше одного на файл данных, %3, и четырёх на ядро, %4)</translation>
    </message>
    <message>
        <source>--out %1 is one of the data files; name a folder for the results</source>
        <translation>--out %1 — один из файлов данных; укажите папку для результатов</translation>
    </message>
    <message>
        <source>--out %1 is a file; name a folder for the results</source>
        <translation>--out %1 — файл; укажите папку для результатов</translation>
    </message>
    <message>
        <source>%1 is one of the data files, and the batch would overwrite it; choose another --out</source>
        <translation>%1 — один из файлов данных, и обработка группы записала бы его поверх; укажите другую папку --out</translation>
    </message>
    <message>
        <source>%1 is the data file %2, and the batch would overwrite it; choose another --out</source>
        <translation>%1 — это файл данных %2, и обработка группы записала бы его поверх; укажите другую папку --out</translation>
    </message>
    <message>
        <source>batch analyses every .cry file named or found in the folders (searched recursively) on N
threads (default: all cores) and writes into DIR each subject&apos;s distance file (and with
--rtf and --pdf its report, with --chart its chart), summary.csv with every subject&apos;s factor
scores, the same as a workbook summary.xlsx (sheets Subjects and Concepts; not with
--no-xlsx), failures.txt with the files that could not be analysed and warnings.txt with
those that do not look like a subject&apos;s result (ratings outside 1..7, an empty code).
--csv excel writes summary.csv as a spreadsheet opens it in the user&apos;s locale (byte-order
mark, &quot;;&quot; where the decimal separator is &quot;,&quot;, the report&apos;s decimals); rfc, the default, is
plain RFC 4180 with full-stop numbers. At most one thread per data file and four per core.
Ctrl+C finishes the subjects under way and writes the tables of what was done; a second
one ends at once. Exit code 1 when any file failed, 130 after SIGINT, 143 after SIGTERM.
</source>
        <translation>batch анализирует каждый указанный файл .cry и каждый найденный в папках (с вложенными
папками) в N потоков (по умолчанию по числу ядер) и записывает в DIR файл расстояний
каждого испытуемого (с --rtf и --pdf также его отчёт, с --chart его график), summary.csv
с факторными оценками всех испытуемых, те же данные в книге summary.xlsx (листы Subjects
и Concepts; кроме случая --no-xlsx), failures.txt со списком файлов, которые не удалось
проанализировать, и warnings.txt со списком файлов, не похожих на результат испытуемого
(оценки вне шкалы 1..7, пустой код). --csv excel записывает summary.csv так, как его
откроет электронная таблица в локали пользователя (метка порядка байтов, «;», если
десятичный разделитель — «,», десятичные знаки как в отчёте); rfc, вариант по умолчанию, —
обычный RFC 4180 с точкой в числах. Не больше одного потока на файл данных и четырёх на
ядро. Ctrl+C даёт закончить начатых испытуемых и записывает таблицы того, что сделано;
второй Ctrl+C прерывает сразу. Код возврата 1, если не удался хотя бы один файл, 130 после
SIGINT, 143 после SIGTERM.
</translation>
    </message>
    <message>
        <source>%1 %2 is the input file %3 itself; it is not overwritten</source>
        <translation>%1 %2 — это сам входной файл %3; он не перезаписывается</translation>
    </message>
    <message>
        <source>the distance file</source>
        <translation>файл расстояний</translation>
    </message>
    <message>
        <source>%1 and %2 name one file, %3; one would replace the other</source>
        <translation>%1 и %2 называют один файл, %3; один заменил бы другой</translation>
    </message>
    <message>
        <source>--seed takes a whole number from 0 to 18446744073709551615 in decimal, not %1</source>
        <translation>--seed принимает целое число от 0 до 18446744073709551615 в десятичной записи, а не %1</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 data files do not look like a subject&apos;s result (listed in %2)</source>
        <translation>
            <numerusform>%n из %1 файлов данных не похож на результат испытуемого (список в %2)</numerusform>
            <numerusform>%n из %1 файлов данных не похожи на результат испытуемого (список в %2)</numerusform>
            <numerusform>%n из %1 файлов данных не похожи на результат испытуемого (список в %2)</numerusform>
        </translation>
    </message>
    <message>
        <source>standard output</source>
        <translation>стандартный вывод</translation>
    </message>
    <message>
        <source>--version takes no arguments</source>
        <translation>--version не принимает аргументов</translation>
    </message>
    <message>
        <source>another batch is writing into %1; choose another --out, or start this one when that one is done</source>
        <translation>в папку %1 сейчас записывает другая обработка группы; укажите другую папку --out или запустите эту, когда та закончится</translation>
    </message>
    <message>
        <source>--json FILE goes with --chart overview</source>
        <translation>--json ФАЙЛ указывается вместе с --chart overview</translation>
    </message>
    <message>
        <source>--chart takes 12, 13, 23 or overview, not &quot;%1&quot;</source>
        <translation>--chart принимает 12, 13, 23 или overview, а не «%1»</translation>
    </message>
    <message>
        <source>--with-overview goes with --format pdf</source>
        <translation>--with-overview указывается вместе с --format pdf</translation>
    </message>
    <message>
        <source>name the data files or folders of the reference group</source>
        <translation>укажите файлы данных или папки опорной группы</translation>
    </message>
    <message>
        <source>--name names the norm set</source>
        <translation>--name задает название нормы</translation>
    </message>
    <message>
        <source>--out NORMS.json names the norm file to write</source>
        <translation>--out NORMS.json задает файл нормы для записи</translation>
    </message>
    <message>
        <source>--by takes one or two header labels separated by a comma</source>
        <translation>--by принимает один или два признака заголовка через запятую</translation>
    </message>
    <message>
        <source>%1 exists: a norm set is never changed in place; name a new file</source>
        <translation>%1 уже существует: норма никогда не изменяется на месте; укажите новый файл</translation>
    </message>
    <message>
        <source>left out</source>
        <translation>не учтен</translation>
    </message>
    <message>
        <source>%1: a norm set of %2 subjects; %3 data files left out</source>
        <translation>%1: норма по %2 испытуемым; не учтено файлов данных: %3</translation>
    </message>
    <message>
        <source>Norm set: %1</source>
        <translation>Норма: %1</translation>
    </message>
    <message>
        <source>Built by Polvec %1; file layout %2; SHA-256 %3</source>
        <translation>Построена Polvec %1; формат файла %2; SHA-256 %3</translation>
    </message>
    <message>
        <source>Subjects: %1; tests from %2 to %3; %4 without a readable date</source>
        <translation>Испытуемых: %1; тесты с %2 по %3; без читаемой даты: %4</translation>
    </message>
    <message>
        <source>Group %1: %2 subjects</source>
        <translation>Группа %1: испытуемых %2</translation>
    </message>
    <message>
        <source>norms show takes one norm file</source>
        <translation>norms show принимает один файл нормы</translation>
    </message>
    <message>
        <source>invite writes a test page for one subject to send by mail: one HTML file that works in any
browser without a network and seals the answers for this user&apos;s key only (made on first use
in ~/.local/share/Polvec/remote). The name stays in the list of invitations there, never in
the page. import opens such an answer (a .answers file or the pasted block; - reads standard
input), checks it and saves the subject as a data file in the Data folder (or --output).
</source>
        <translation>invite записывает страницу теста для одного испытуемого, чтобы отправить её по почте: один файл
HTML, который работает в любом браузере без сети и шифрует ответы только для ключа этого
пользователя (ключ создаётся при первом использовании в ~/.local/share/Polvec/remote). ФИО
остаётся в списке приглашений там же и никогда не попадает на страницу. import открывает такой
ответ (файл .answers или вставленный блок; - читает стандартный ввод), проверяет его
и сохраняет испытуемого как файл данных в папке Data (или в --output).
</translation>
    </message>
    <message>
        <source>invite needs --code CODE and --out FILE.html</source>
        <translation>для invite нужны --code CODE и --out FILE.html</translation>
    </message>
    <message>
        <source>the code must not be empty</source>
        <translation>код не может быть пустым</translation>
    </message>
    <message>
        <source>Invitation %1 for %2 written to %3</source>
        <translation>Приглашение %1 для %2 записано в %3</translation>
    </message>
    <message>
        <source>import takes one answer file, or - for standard input</source>
        <translation>import принимает один файл ответа или - для стандартного ввода</translation>
    </message>
    <message>
        <source>%1: the concept rows exceed the 1,048,576 rows of a sheet; they continue on &quot;Concepts 2&quot; to &quot;Concepts %2&quot;</source>
        <translation>%1: строк понятий больше, чем 1 048 576 строк листа; они продолжаются на листах с «Concepts 2» по «Concepts %2»</translation>
    </message>
    <message>
        <source>%1: the concept rows exceed the 1,048,576 rows of a sheet; they continue on &quot;Concepts 2&quot;</source>
        <translation>%1: строк понятий больше, чем 1 048 576 строк листа; они продолжаются на листе «Concepts 2»</translation>
    </message>
    <message>
        <source>--csv takes rfc (the default) or excel</source>
        <translation>--csv принимает rfc (по умолчанию) или excel</translation>
    </message>
    <message>
        <source>name a command</source>
        <translation>укажите команду</translation>
    </message>
    <message>
        <source>--norms %1 is the batch&apos;s own %2 in --out; keep the norm file elsewhere</source>
        <translation>--norms %1 — это собственный файл обработки %2 в папке --out; храните файл нормы в другом месте</translation>
    </message>
    <message>
        <source>invite --codes CODES.csv --out FOLDER writes one page per row of the table into the folder:
code[,full name][,label,value]... (up to three label-value pairs), separated by commas or
semicolons; a first row starting with &quot;code&quot; names the columns. Every row is checked first:
a bad row is refused naming its line, and then no page is written.
An answer already imported is refused unless --again is given; it is then saved as a new
data file, never over the earlier one.
</source>
        <translation>invite --codes CODES.csv --out FOLDER записывает в папку по странице на каждую строку таблицы:
код[,ФИО][,метка,значение]... (до трёх пар метка-значение) через запятую или точку с запятой;
первая строка, начинающаяся с «code» или «код», называет столбцы. Сначала проверяются все
строки: неверная строка отклоняется с указанием её номера, и тогда не пишется ни одной страницы.
Уже импортированный ответ отклоняется, если не указан --again; тогда он сохраняется как новый
файл данных, никогда поверх прежнего.
</translation>
    </message>
    <message>
        <source>invitations lists the invitations sent (id, state: sent, answered, imported or withdrawn,
code, full name, when made); --withdraw ID refuses that invitation&apos;s answer from now on.
</source>
        <translation>invitations перечисляет отправленные приглашения (id, состояние: sent — отправлено,
answered — ответ получен, imported — импортировано, withdrawn — отозвано, код, ФИО, когда
создано); --withdraw ID отзывает приглашение: его ответ больше не принимается.
</translation>
    </message>
    <message>
        <source>%1, line %2: %3 exists already; no page was written</source>
        <translation>%1, строка %2: %3 уже существует; ни одной страницы не записано</translation>
    </message>
    <message>
        <source>invite --codes CODES.csv needs --out FOLDER and no --code or --name</source>
        <translation>invite --codes CODES.csv требует --out ПАПКА и не принимает --code и --name</translation>
    </message>
    <message>
        <source>Give --again to import it once more as a new data file.</source>
        <translation>Укажите --again, чтобы импортировать его ещё раз как новый файл данных.</translation>
    </message>
    <message>
        <source>%1 holds the earlier import of this answer; it is not overwritten</source>
        <translation>%1 содержит прежний импорт этого ответа; файл не перезаписывается</translation>
    </message>
    <message>
        <source>norms build makes a norm set from a reference group&apos;s data files (failed and doubtful files
are left out and listed): each concept&apos;s N, mean, SD and percentiles per factor, by --by
labels too; it never replaces a norm file. analyze --norms appends the section comparing the
subject with the norm set (z, T, sten, percentile rank). norms show prints a norm file.
batch --norms ends every row of summary.csv and of the workbook&apos;s concept sheets with the
concept&apos;s z against the norm set (F1_norm_z, F2_norm_z, F3_norm_z; empty where the norm has
no spread), and with --group-report the description compares the group&apos;s means with it.
norms export writes a norm set as a table for colleagues (CSV, or a workbook for a .xlsx
name); norms import makes a norm file of such a table, checked as a norm file is.
</source>
        <translation>norms build строит норму по файлам данных опорной группы (файлы с ошибками и сомнительные
не учитываются и перечисляются): для каждого понятия и фактора N, среднее, SD и процентили,
также по признакам --by; файл нормы никогда не заменяется. analyze --norms добавляет раздел
сравнения испытуемого с нормой (z, T, стен, процентильный ранг). norms show печатает файл нормы.
batch --norms завершает каждую строку summary.csv и листов понятий книги значениями z понятия
по норме (F1_norm_z, F2_norm_z, F3_norm_z; пусто, где в норме нет разброса), а с --group-report
описание группы сравнивает средние группы с нормой.
norms export записывает норму таблицей для коллег (CSV или книгу для имени .xlsx);
norms import делает из такой таблицы файл нормы, проверяя его как файл нормы.
</translation>
    </message>
    <message>
        <source>norms export takes one norm file</source>
        <translation>norms export принимает один файл нормы</translation>
    </message>
    <message>
        <source>--out FILE.csv or FILE.xlsx names the table to write</source>
        <translation>--out FILE.csv или FILE.xlsx задаёт записываемую таблицу</translation>
    </message>
    <message>
        <source>--out names a .csv or .xlsx file (or - for CSV on standard output)</source>
        <translation>--out задаёт файл .csv или .xlsx (или - для CSV в стандартный вывод)</translation>
    </message>
    <message>
        <source>the table does not read back as the same norm set</source>
        <translation>таблица при обратном чтении не даёт ту же норму</translation>
    </message>
    <message>
        <source>%1: the norm set &quot;%2&quot; of %3 subjects as a table</source>
        <translation>%1: норма «%2» по %3 испытуемым в виде таблицы</translation>
    </message>
    <message>
        <source>norms import takes one table, FILE.csv or FILE.xlsx</source>
        <translation>norms import принимает одну таблицу, FILE.csv или FILE.xlsx</translation>
    </message>
    <message>
        <source>norms import reads a .csv or .xlsx file</source>
        <translation>norms import читает файл .csv или .xlsx</translation>
    </message>
    <message>
        <source>%1: the norm set &quot;%2&quot; of %3 subjects</source>
        <translation>%1: норма «%2» по %3 испытуемым</translation>
    </message>
    <message>
        <source>name what to do: norms build, show, export or import</source>
        <translation>укажите действие: norms build, show, export или import</translation>
    </message>
</context>
<context>
    <name>polvec-remote</name>
    <message>
        <source>This is far too long to be a Polvec answer.</source>
        <translation>Это слишком длинный текст для ответа Polvec.</translation>
    </message>
    <message>
        <source>This is not a Polvec answer: its first line, BEGIN POLVEC ANSWER, is missing.</source>
        <translation>Это не ответ Polvec: нет его первой строки BEGIN POLVEC ANSWER.</translation>
    </message>
    <message>
        <source>The answer is cut short: copy the whole block again, down to its line END POLVEC ANSWER.</source>
        <translation>Ответ обрезан: скопируйте весь блок заново, до строки END POLVEC ANSWER.</translation>
    </message>
    <message>
        <source>The answer is mistyped: it holds a character that no answer has. Copy the block again.</source>
        <translation>В ответе опечатка: в нём есть символ, которого не бывает в ответах. Скопируйте блок заново.</translation>
    </message>
    <message>
        <source>The answer is incomplete or mistyped: copy the whole block again, from BEGIN to END.</source>
        <translation>Ответ неполон или в нём опечатка: скопируйте весь блок заново, от BEGIN до END.</translation>
    </message>
    <message>
        <source>this is not Polvec&apos;s list of invitations</source>
        <translation>это не список приглашений Polvec</translation>
    </message>
    <message>
        <source>this is not Polvec&apos;s key for remote answers; it is left as it is</source>
        <translation>это не ключ Polvec для удалённых ответов; файл оставлен как есть</translation>
    </message>
    <message>
        <source>The answer is for invitation %1, which this Polvec never sent.</source>
        <translation>Ответ относится к приглашению %1, которое этот Polvec не отправлял.</translation>
    </message>
    <message>
        <source>The answer is for invitation %1 (code %2), which was withdrawn.</source>
        <translation>Ответ относится к приглашению %1 (код %2), которое было отозвано.</translation>
    </message>
    <message>
        <source>The answer for invitation %1 (code %2) was already imported on %3 as %4.</source>
        <translation>Ответ на приглашение %1 (код %2) уже был принят %3 как %4.</translation>
    </message>
    <message>
        <source>The answer does not open with this Polvec&apos;s key: it was sealed for another psychologist or another invitation, or changed on the way.</source>
        <translation>Ответ не открывается ключом этого Polvec: он зашифрован для другого психолога или другого приглашения либо изменён по дороге.</translation>
    </message>
    <message>
        <source>The answer comes from a page of another version that this Polvec cannot read.</source>
        <translation>Ответ сделан страницей другой версии, которую этот Polvec прочитать не может.</translation>
    </message>
    <message>
        <source>The answer has the wrong length: it is not a complete answer.</source>
        <translation>У ответа неверная длина: это не полный ответ.</translation>
    </message>
    <message>
        <source>The answer opened but does not hold a whole test.</source>
        <translation>Ответ открылся, но в нём нет полного теста.</translation>
    </message>
    <message>
        <source>The answer opened but a rating is missing: the test was not finished.</source>
        <translation>Ответ открылся, но в нём не хватает оценки: тест не закончен.</translation>
    </message>
    <message>
        <source>The answer opened but its start and end times are not valid.</source>
        <translation>Ответ открылся, но время начала и конца теста в нём неверно.</translation>
    </message>
    <message>
        <source>%1, line %2: %3</source>
        <translation>%1, строка %2: %3</translation>
    </message>
    <message>
        <source>%1 names no subject to invite</source>
        <translation>в %1 нет ни одного испытуемого для приглашения</translation>
    </message>
    <message>
        <source>There is no invitation %1.</source>
        <translation>Приглашения %1 нет.</translation>
    </message>
    <message>
        <source>Invitation %1 (code %2) was already imported as %3.</source>
        <translation>Приглашение %1 (код %2) уже импортировано как %3.</translation>
    </message>
    <message>
        <source>the code is empty</source>
        <translation>код пуст</translation>
    </message>
    <message>
        <source>a row holds at most a code, a full name and three labels with their values</source>
        <translation>в строке может быть не больше кода, ФИО и трёх меток с их значениями</translation>
    </message>
    <message>
        <source>the code %1 is on line %2 already</source>
        <translation>код %1 уже есть в строке %2</translation>
    </message>
    <message>
        <source>the page %1.html would replace that of line %2</source>
        <translation>страница %1.html заменила бы страницу строки %2</translation>
    </message>
    <message>
        <source>a quotation mark is not closed on its line</source>
        <translation>кавычка не закрыта в своей строке</translation>
    </message>
</context>
</TS>
