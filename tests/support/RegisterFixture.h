#pragma once

#include <QByteArray>

// A register of one company, as the program writes it: its text has an
// accented letter and a line break, which the file holds as references.
inline const QByteArray kOneEntry = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ID_ESTAB" fieldtype="string" WIDTH="14"/>
<FIELD attrname="CS_CODPAG" fieldtype="string" WIDTH="6"/>
<FIELD attrname="TX_DADOSCONTRIB" fieldtype="string" WIDTH="200"/>
<FIELD attrname="TP_MAT" fieldtype="string" WIDTH="1"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW ID_ESTAB="27182818000129" CS_CODPAG="2100" TX_DADOSCONTRIB="Padaria P&#227;o Quente&#013;&#010;Rua das Flores, 100" TP_MAT="1"/>
</ROWDATA></DATAPACKET>
)";
