/* Tables of the company database that the cash-sales posting tool reads and writes,
   and the small sales and voucher model behind its two procedures.
   Run by create-company-db after CREATE DATABASE (dialect 3, WIN1252). */

/* ---- Tables the tool reads ------------------------------------------------ */

CREATE TABLE PUNTO_VENTA (
  PTVT_ID    INTEGER NOT NULL,
  BODE_COD   VARCHAR(2) NOT NULL,
  PTVT_NOM   VARCHAR(60) NOT NULL,
  PTVT_RESP  VARCHAR(60),
  CAJA_ID    INTEGER,
  PTVT_COLOR VARCHAR(8),
  PREF_PRE   VARCHAR(4),
  TERC_NIT   VARCHAR(20),
  SUCU_ID    INTEGER,
  CONSTRAINT PK_PUNTO_VENTA PRIMARY KEY (PTVT_ID)
);

/* Invoice-number authorizations per prefix; AUTO_NITCONTADO is the prefix's own
   cash customer, empty when the company-wide setting applies. */
CREATE TABLE AUTORIZACIONES (
  AUTO_ID         INTEGER NOT NULL,
  PREF_PRE        VARCHAR(4) NOT NULL,
  AUTO_NUMERO     VARCHAR(30),
  AUTO_FECHA      DATE,
  AUTO_DESDE      INTEGER,
  AUTO_HASTA      INTEGER,
  AUTO_NITCONTADO VARCHAR(20),
  CONSTRAINT PK_AUTORIZACIONES PRIMARY KEY (AUTO_ID)
);

CREATE TABLE configuracion (
  conf_modulo    VARCHAR(30) NOT NULL,
  conf_categoria VARCHAR(30) NOT NULL,
  conf_propiedad VARCHAR(60) NOT NULL,
  conf_valor     VARCHAR(250),
  CONSTRAINT PK_CONFIGURACION PRIMARY KEY (conf_modulo, conf_categoria, conf_propiedad)
);

/* Accounting interfaces of sales documents; document type 31 is the cash-sales voucher. */
CREATE TABLE INTERFAZ_VENTAS (
  INVE_ID     INTEGER NOT NULL,
  INVE_NOMBRE VARCHAR(60),
  TIDO_COD    INTEGER NOT NULL,
  PREF_PRE    VARCHAR(4),
  CONSTRAINT PK_INTERFAZ_VENTAS PRIMARY KEY (INVE_ID)
);

/* Problems found by the posting procedures. No key on erro_item: other modules of the
   suite write here too, and the numbering is each writer's own. The posting takes its
   items from GEN_ERRORES. The tool lists a run's errors as every item from the highest
   one of document type 31 and id 0, less a count, on: the ascending index serves that
   range and the descending one finds the highest item without reading the table. */
CREATE TABLE errores (
  erro_item    INTEGER NOT NULL,
  erro_tipodoc INTEGER,
  erro_iddoc   INTEGER,
  erro_codigo  VARCHAR(20),
  erro_cadena  VARCHAR(20)
);
CREATE INDEX IX_ERRORES_ITEM ON errores (erro_item);
CREATE DESCENDING INDEX IX_ERRORES_ITEM_DESC ON errores (erro_item);

/* Closing-adjustment rates. Deliberately without a key: the rates editor writes every
   new row with AJCI_ID 0 and deletes rows by matching all their values. The index holds
   every column, the day first, so that each of those deletes finds its row directly
   however many rates the day holds (an index on the day alone made each one walk the
   whole day). It serves a look-up by day as well. rates-row-index.sql gives it to a
   database made before it came in. */
CREATE TABLE AJUSTE_CIERRE (
  AJCI_ID     INTEGER NOT NULL,
  AJCI_FECINI DATE,
  AJCI_FECFIN DATE,
  AJCI_PORC   NUMERIC(15,4),
  AJCI_FACTOR NUMERIC(15,4)
);
CREATE INDEX IX_AJUSTE_CIERRE_FILA ON AJUSTE_CIERRE (AJCI_FECINI, AJCI_FECFIN, AJCI_PORC, AJCI_FACTOR, AJCI_ID);

/* ---- Sales and vouchers ---------------------------------------------------- */

CREATE TABLE CUENTAS (
  CUEN_COD VARCHAR(20) NOT NULL,
  CUEN_NOM VARCHAR(60) NOT NULL,
  CONSTRAINT PK_CUENTAS PRIMARY KEY (CUEN_COD)
);

/* The account of each concept of an interface: CAJA (no rate), VENTAS and IVA per
   tax rate. A missing row or an empty account is a posting error, and so is an
   account that CUENTAS does not hold, hence no foreign key on CUEN_COD. */
CREATE TABLE INTERFAZ_CUENTAS (
  INCU_ID       INTEGER NOT NULL,
  INVE_ID       INTEGER NOT NULL,
  INCU_CONCEPTO VARCHAR(10) NOT NULL,
  INCU_TARIFA   NUMERIC(15,4),
  CUEN_COD      VARCHAR(20),
  CONSTRAINT PK_INTERFAZ_CUENTAS PRIMARY KEY (INCU_ID),
  CONSTRAINT FK_INCU_INTERFAZ FOREIGN KEY (INVE_ID) REFERENCES INTERFAZ_VENTAS (INVE_ID),
  CONSTRAINT CK_INCU_CONCEPTO CHECK (INCU_CONCEPTO IN ('CAJA', 'VENTAS', 'IVA'))
);

/* Vouchers. A voucher is written pending ('P') by contabil_facturas_contado and becomes
   posted ('C') only through CONTABILIZA_PENDIENTE. The day, prefix, point and customer
   it was built for are kept so that a later run can replace a pending one. */
CREATE TABLE COMPROBANTES (
  COMP_ID      INTEGER NOT NULL,
  TIDO_COD     INTEGER NOT NULL,
  COMP_FECHA   DATE NOT NULL,
  PREF_PRE     VARCHAR(4),
  PTVT_ID      INTEGER,
  TERC_NIT     VARCHAR(20),
  INVE_ID      INTEGER,
  COMP_DETALLE VARCHAR(80),
  COMP_DEBITO  NUMERIC(15,2) DEFAULT 0 NOT NULL,
  COMP_CREDITO NUMERIC(15,2) DEFAULT 0 NOT NULL,
  COMP_ESTADO  CHAR(1) DEFAULT 'P' NOT NULL,
  CONSTRAINT PK_COMPROBANTES PRIMARY KEY (COMP_ID),
  CONSTRAINT CK_COMP_ESTADO CHECK (COMP_ESTADO IN ('P', 'C'))
);
/* A run finds the pending voucher of its own day here, whatever the years of history. */
CREATE INDEX IX_COMPROBANTES_DIA ON COMPROBANTES (COMP_FECHA, PREF_PRE, PTVT_ID);

CREATE TABLE COMPROBANTE_LINEAS (
  COMP_ID       INTEGER NOT NULL,
  COLI_ITEM     INTEGER NOT NULL,
  CUEN_COD      VARCHAR(20) NOT NULL,
  COLI_CONCEPTO VARCHAR(10) NOT NULL,
  COLI_TARIFA   NUMERIC(15,4),
  TERC_NIT      VARCHAR(20),
  COLI_DEBITO   NUMERIC(15,2) DEFAULT 0 NOT NULL,
  COLI_CREDITO  NUMERIC(15,2) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_COMPROBANTE_LINEAS PRIMARY KEY (COMP_ID, COLI_ITEM),
  CONSTRAINT FK_COLI_COMPROBANTE FOREIGN KEY (COMP_ID) REFERENCES COMPROBANTES (COMP_ID),
  CONSTRAINT FK_COLI_CUENTA FOREIGN KEY (CUEN_COD) REFERENCES CUENTAS (CUEN_COD)
);

/* Invoices. COMP_ID is the voucher that holds the invoice (pending or posted); an
   invoice belongs to at most one voucher at a time, which is what keeps a sale from
   being posted twice. FACT_CONTABILIZADA turns 'S' when that voucher is posted. */
CREATE TABLE FACTURAS (
  FACT_ID            INTEGER NOT NULL,
  PREF_PRE           VARCHAR(4) NOT NULL,
  FACT_NUM           INTEGER NOT NULL,
  PTVT_ID            INTEGER NOT NULL,
  FACT_FECHA         DATE NOT NULL,
  TERC_NIT           VARCHAR(20) NOT NULL,
  FACT_CONTADO       CHAR(1) DEFAULT 'S' NOT NULL,
  FACT_CONTABILIZADA CHAR(1) DEFAULT 'N' NOT NULL,
  COMP_ID            INTEGER,
  CONSTRAINT PK_FACTURAS PRIMARY KEY (FACT_ID),
  CONSTRAINT UQ_FACTURAS_NUMERO UNIQUE (PREF_PRE, FACT_NUM),
  CONSTRAINT FK_FACT_PUNTO FOREIGN KEY (PTVT_ID) REFERENCES PUNTO_VENTA (PTVT_ID),
  CONSTRAINT FK_FACT_COMPROBANTE FOREIGN KEY (COMP_ID) REFERENCES COMPROBANTES (COMP_ID),
  CONSTRAINT CK_FACT_CONTADO CHECK (FACT_CONTADO IN ('S', 'N')),
  CONSTRAINT CK_FACT_CONTABILIZADA CHECK (FACT_CONTABILIZADA IN ('S', 'N'))
);
CREATE INDEX IX_FACTURAS_DIA ON FACTURAS (FACT_FECHA, PREF_PRE, PTVT_ID);

/* Tax lines of an invoice: the taxable base and the tax of one rate (percent). */
CREATE TABLE FACTURA_IMPUESTOS (
  FACT_ID     INTEGER NOT NULL,
  FAIM_TARIFA NUMERIC(15,4) NOT NULL,
  FAIM_BASE   NUMERIC(15,2) NOT NULL,
  FAIM_VALOR  NUMERIC(15,2) NOT NULL,
  CONSTRAINT PK_FACTURA_IMPUESTOS PRIMARY KEY (FACT_ID, FAIM_TARIFA),
  CONSTRAINT FK_FAIM_FACTURA FOREIGN KEY (FACT_ID) REFERENCES FACTURAS (FACT_ID)
);

CREATE SEQUENCE GEN_COMPROBANTES;
CREATE SEQUENCE GEN_ERRORES;

CREATE EXCEPTION COMPROBANTE_INEXISTENTE 'No existe el comprobante contable pendiente @1';
CREATE EXCEPTION COMPROBANTE_CONTABILIZADO 'El comprobante contable @1 ya fue contabilizado';

COMMIT;
