/* The posting of one day's cash sales of one point of sale, and its follow-up.

   contabil_facturas_contado writes a pending voucher over the day's unposted cash
   invoices of a prefix, point of sale and cash customer; CONTABILIZA_PENDIENTE posts it.
   An invoice is held by at most one voucher (FACTURAS.COMP_ID), so a sale can never be
   posted twice: a later run for the same day first takes back the invoices of any
   pending voucher built for that same day, prefix, point and customer (the tool had no
   chance to post it, or the operator ran again) and drops that voucher, then builds one
   new voucher over everything still unposted. */

SET TERM ^ ;

/* The interface's account for a concept (and rate), NULL when none is set. */
CREATE FUNCTION cuenta_de (inve INTEGER, conc VARCHAR(10), tar NUMERIC(15,4))
  RETURNS VARCHAR(20)
AS
  DECLARE VARIABLE c VARCHAR(20);
BEGIN
  c = NULL;
  SELECT FIRST 1 NULLIF(TRIM(CUEN_COD), '')
    FROM INTERFAZ_CUENTAS
   WHERE INVE_ID = :inve AND INCU_CONCEPTO = :conc
     AND INCU_TARIFA IS NOT DISTINCT FROM :tar
   ORDER BY INCU_ID
    INTO :c;
  RETURN c;
END^

/* A rate as the operator writes it: 19, 2.5 (no trailing zeros). */
CREATE FUNCTION texto_tarifa (tar NUMERIC(15,4)) RETURNS VARCHAR(20)
AS
  DECLARE VARIABLE s VARCHAR(20);
BEGIN
  IF (tar IS NULL) THEN RETURN '';
  s = CAST(tar AS VARCHAR(20));
  WHILE (POSITION('.' IN s) > 0 AND RIGHT(s, 1) = '0') DO
    s = LEFT(s, CHAR_LENGTH(s) - 1);
  IF (RIGHT(s, 1) = '.') THEN
    s = LEFT(s, CHAR_LENGTH(s) - 1);
  RETURN s;
END^

/* The statements over FACTURAS, FACTURA_IMPUESTOS and COMPROBANTES carry their plans: a
   company keeps years of invoices, the index statistics date from the day the tables were
   created empty, and a day's run must read that day's rows only. */
CREATE PROCEDURE contabil_facturas_contado (
  FECHA    DATE,
  NIT      VARCHAR(250),
  PREFIJO  VARCHAR(20),
  PUNTO    INTEGER,
  INTERFAZ INTEGER)
RETURNS (
  VER   CHAR(1),
  IDC   INTEGER,
  ERROR INTEGER)
AS
  DECLARE VARIABLE pendiente INTEGER;
  DECLARE VARIABLE problemas_dia INTEGER;
  DECLARE VARIABLE codigo VARCHAR(20);
  DECLARE VARIABLE cadena VARCHAR(20);
  DECLARE VARIABLE base_item BIGINT;
  DECLARE VARIABLE tope BIGINT;
  DECLARE VARIABLE tarifa NUMERIC(15,4);
  DECLARE VARIABLE base NUMERIC(15,2);
  DECLARE VARIABLE valor NUMERIC(15,2);
  DECLARE VARIABLE total NUMERIC(15,2);
  DECLARE VARIABLE linea INTEGER;

  /* What keeps the day from being posted, one row per problem: the interface, or the
     account of each concept the day needs (cash, and sales and tax for each rate sold). */
  DECLARE PROCEDURE problemas (fec DATE, cliente VARCHAR(250), pref VARCHAR(20), pto INTEGER,
                               inve INTEGER)
    RETURNS (codigo VARCHAR(20), cadena VARCHAR(20))
  AS
    DECLARE VARIABLE concepto VARCHAR(10);
    DECLARE VARIABLE tar NUMERIC(15,4);
    DECLARE VARIABLE c VARCHAR(20);
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM INTERFAZ_VENTAS v
                     WHERE v.INVE_ID = :inve AND v.TIDO_COD = 31 AND v.PREF_PRE = :pref)) THEN
    BEGIN
      codigo = 'INTERFAZ INEXISTENTE';
      cadena = COALESCE(CAST(:inve AS VARCHAR(20)), '');
      SUSPEND;
      EXIT;
    END
    FOR SELECT x.concepto, x.tarifa FROM (
          SELECT CAST('CAJA' AS VARCHAR(10)) AS concepto,
                 CAST(NULL AS NUMERIC(15,4)) AS tarifa, 1 AS orden
            FROM RDB$DATABASE
          UNION
          SELECT 'VENTAS', i.FAIM_TARIFA, 2
            FROM FACTURAS f JOIN FACTURA_IMPUESTOS i ON i.FACT_ID = f.FACT_ID
           WHERE f.FACT_FECHA = :fec AND f.PREF_PRE = :pref AND f.PTVT_ID = :pto
             AND f.TERC_NIT = :cliente AND f.FACT_CONTADO = 'S'
             AND f.FACT_CONTABILIZADA = 'N' AND f.COMP_ID IS NULL
          PLAN JOIN (F INDEX (IX_FACTURAS_DIA), I INDEX (PK_FACTURA_IMPUESTOS))
          UNION
          SELECT 'IVA', i.FAIM_TARIFA, 3
            FROM FACTURAS f JOIN FACTURA_IMPUESTOS i ON i.FACT_ID = f.FACT_ID
           WHERE f.FACT_FECHA = :fec AND f.PREF_PRE = :pref AND f.PTVT_ID = :pto
             AND f.TERC_NIT = :cliente AND f.FACT_CONTADO = 'S'
             AND f.FACT_CONTABILIZADA = 'N' AND f.COMP_ID IS NULL
             AND i.FAIM_TARIFA <> 0
          PLAN JOIN (F INDEX (IX_FACTURAS_DIA), I INDEX (PK_FACTURA_IMPUESTOS))) x
        ORDER BY x.orden, x.tarifa
        INTO :concepto, :tar
    DO
    BEGIN
      c = cuenta_de(:inve, :concepto, :tar);
      IF (c IS NULL) THEN
      BEGIN
        codigo = 'SIN CUENTA ' || concepto;
        cadena = texto_tarifa(:tar);
        SUSPEND;
      END
      ELSE IF (NOT EXISTS (SELECT 1 FROM CUENTAS WHERE CUEN_COD = :c)) THEN
      BEGIN
        codigo = 'CUENTA INEXISTENTE';
        cadena = c;
        SUSPEND;
      END
    END
  END
BEGIN
  VER = 'N';
  IDC = 0;
  ERROR = 0;

  /* A pending voucher of this same day, prefix, point and customer was never posted:
     take its invoices back so that they go into the voucher of this run instead. */
  FOR SELECT c.COMP_ID FROM COMPROBANTES c
       WHERE c.COMP_FECHA = :FECHA AND c.PREF_PRE = :PREFIJO AND c.PTVT_ID = :PUNTO
         AND c.COMP_ESTADO = 'P' AND c.TIDO_COD = 31 AND c.TERC_NIT = :NIT
        PLAN (C INDEX (IX_COMPROBANTES_DIA))
        INTO :pendiente
  DO
  BEGIN
    UPDATE FACTURAS SET COMP_ID = NULL WHERE COMP_ID = :pendiente
      PLAN (FACTURAS INDEX (FK_FACT_COMPROBANTE));
    DELETE FROM COMPROBANTE_LINEAS WHERE COMP_ID = :pendiente
      PLAN (COMPROBANTE_LINEAS INDEX (PK_COMPROBANTE_LINEAS));
    DELETE FROM COMPROBANTES WHERE COMP_ID = :pendiente;
  END

  IF (NOT EXISTS (SELECT 1 FROM FACTURAS f
                   WHERE f.FACT_FECHA = :FECHA AND f.PREF_PRE = :PREFIJO AND f.PTVT_ID = :PUNTO
                     AND f.TERC_NIT = :NIT AND f.FACT_CONTADO = 'S'
                     AND f.FACT_CONTABILIZADA = 'N' AND f.COMP_ID IS NULL
                  PLAN (F INDEX (IX_FACTURAS_DIA)))) THEN
  BEGIN
    /* A day whose cash sales are all posted already has nothing more to say (a row of
       zeros); a day without any cash sale of this point and customer could not be
       posted at all (no row). */
    IF (EXISTS (SELECT 1 FROM FACTURAS f
                 WHERE f.FACT_FECHA = :FECHA AND f.PREF_PRE = :PREFIJO AND f.PTVT_ID = :PUNTO
                   AND f.TERC_NIT = :NIT AND f.FACT_CONTADO = 'S')) THEN
      SUSPEND;
    EXIT;
  END

  /* Every problem goes to errores as document type 31, id 0. The tool lists every item
     from (the highest such item - ERROR) on, inclusive, so a run's items must be
     consecutive, above every item already there, with one unused item just below them
     that keeps earlier rows out of the listing. The problems are counted first and the
     whole block (the unused item and one per problem) is taken from GEN_ERRORES in one
     step, so runs that record at once get blocks of their own instead of interleaved
     items. The generator first catches up with items that other writers numbered
     themselves.
     What no numbering can give: when another run's errors are committed with higher
     items after this run took its block and before the tool lists this run's errors,
     that listing shows the other run's rows, since both listings then read the same
     highest item. */
  SELECT COUNT(*) FROM problemas(:FECHA, :NIT, :PREFIJO, :PUNTO, :INTERFAZ) INTO :problemas_dia;
  IF (problemas_dia > 0) THEN
  BEGIN
    tope = (SELECT MAX(erro_item) FROM errores);
    base_item = GEN_ID(GEN_ERRORES, 0);
    IF (tope > base_item) THEN
      base_item = GEN_ID(GEN_ERRORES, tope - base_item);
    base_item = GEN_ID(GEN_ERRORES, problemas_dia + 1) - problemas_dia;
    /* A commit between the count and this pass can change the day's problems: record at
       most the block's worth, and ERROR says how many were recorded. */
    FOR SELECT codigo, cadena FROM problemas(:FECHA, :NIT, :PREFIJO, :PUNTO, :INTERFAZ)
        INTO :codigo, :cadena
    DO
    BEGIN
      IF (ERROR < problemas_dia) THEN
      BEGIN
        ERROR = ERROR + 1;
        INSERT INTO errores (erro_item, erro_tipodoc, erro_iddoc, erro_codigo, erro_cadena)
        VALUES (:base_item + :ERROR, 31, 0, :codigo, :cadena);
      END
    END
  END

  IF (ERROR > 0) THEN
  BEGIN
    SUSPEND;
    EXIT;
  END

  IDC = NEXT VALUE FOR GEN_COMPROBANTES;
  INSERT INTO COMPROBANTES (COMP_ID, TIDO_COD, COMP_FECHA, PREF_PRE, PTVT_ID, TERC_NIT, INVE_ID,
                            COMP_DETALLE, COMP_ESTADO)
  VALUES (:IDC, 31, :FECHA, :PREFIJO, :PUNTO, :NIT, :INTERFAZ,
          'VENTAS DE CONTADO ' || :PREFIJO || ' PUNTO ' || :PUNTO, 'P');

  /* Claim the invoices. A concurrent run over the same invoices (here or at the
     take-back above) waits on their row locks and then fails with an update conflict
     instead of claiming them too. */
  UPDATE FACTURAS f SET COMP_ID = :IDC
   WHERE f.FACT_FECHA = :FECHA AND f.PREF_PRE = :PREFIJO AND f.PTVT_ID = :PUNTO
     AND f.TERC_NIT = :NIT AND f.FACT_CONTADO = 'S'
     AND f.FACT_CONTABILIZADA = 'N' AND f.COMP_ID IS NULL
  PLAN (F INDEX (IX_FACTURAS_DIA));

  linea = 0;
  total = 0;
  FOR SELECT i.FAIM_TARIFA, SUM(i.FAIM_BASE), SUM(i.FAIM_VALOR)
        FROM FACTURAS f JOIN FACTURA_IMPUESTOS i ON i.FACT_ID = f.FACT_ID
       WHERE f.FACT_FECHA = :FECHA AND f.PREF_PRE = :PREFIJO AND f.PTVT_ID = :PUNTO
         AND f.COMP_ID = :IDC
       GROUP BY i.FAIM_TARIFA
       PLAN JOIN (F INDEX (IX_FACTURAS_DIA), I INDEX (PK_FACTURA_IMPUESTOS))
       ORDER BY i.FAIM_TARIFA
        INTO :tarifa, :base, :valor
  DO
  BEGIN
    IF (base <> 0) THEN
    BEGIN
      linea = linea + 1;
      INSERT INTO COMPROBANTE_LINEAS (COMP_ID, COLI_ITEM, CUEN_COD, COLI_CONCEPTO, COLI_TARIFA,
                                      TERC_NIT, COLI_DEBITO, COLI_CREDITO)
      VALUES (:IDC, :linea, cuenta_de(:INTERFAZ, 'VENTAS', :tarifa), 'VENTAS', :tarifa, :NIT,
              IIF(:base < 0, -:base, 0), IIF(:base > 0, :base, 0));
    END
    IF (valor <> 0) THEN
    BEGIN
      linea = linea + 1;
      INSERT INTO COMPROBANTE_LINEAS (COMP_ID, COLI_ITEM, CUEN_COD, COLI_CONCEPTO, COLI_TARIFA,
                                      TERC_NIT, COLI_DEBITO, COLI_CREDITO)
      VALUES (:IDC, :linea, cuenta_de(:INTERFAZ, 'IVA', :tarifa), 'IVA', :tarifa, :NIT,
              IIF(:valor < 0, -:valor, 0), IIF(:valor > 0, :valor, 0));
    END
    total = total + base + valor;
  END

  /* The cash received balances the voucher. */
  linea = linea + 1;
  INSERT INTO COMPROBANTE_LINEAS (COMP_ID, COLI_ITEM, CUEN_COD, COLI_CONCEPTO, COLI_TARIFA,
                                  TERC_NIT, COLI_DEBITO, COLI_CREDITO)
  VALUES (:IDC, :linea, cuenta_de(:INTERFAZ, 'CAJA', NULL), 'CAJA', NULL, :NIT,
          IIF(:total > 0, :total, 0), IIF(:total < 0, -:total, 0));

  UPDATE COMPROBANTES
     SET COMP_DEBITO = (SELECT SUM(COLI_DEBITO) FROM COMPROBANTE_LINEAS WHERE COMP_ID = :IDC),
         COMP_CREDITO = (SELECT SUM(COLI_CREDITO) FROM COMPROBANTE_LINEAS WHERE COMP_ID = :IDC)
   WHERE COMP_ID = :IDC;

  VER = 'S';
  SUSPEND;
END^

/* Posts a pending voucher and marks its invoices as posted. */
CREATE PROCEDURE CONTABILIZA_PENDIENTE (IDCNT INTEGER)
AS
BEGIN
  UPDATE COMPROBANTES SET COMP_ESTADO = 'C'
   WHERE COMP_ID = :IDCNT AND COMP_ESTADO = 'P';
  IF (ROW_COUNT = 0) THEN
  BEGIN
    IF (EXISTS (SELECT 1 FROM COMPROBANTES WHERE COMP_ID = :IDCNT)) THEN
      EXCEPTION COMPROBANTE_CONTABILIZADO USING (:IDCNT);
    EXCEPTION COMPROBANTE_INEXISTENTE USING (:IDCNT);
  END
  UPDATE FACTURAS SET FACT_CONTABILIZADA = 'S' WHERE COMP_ID = :IDCNT;
END^

SET TERM ; ^

/* The suite's users log in with their own names; the company's tables and procedures
   are open to all of them. */
GRANT ALL ON PUNTO_VENTA TO PUBLIC;
GRANT ALL ON AUTORIZACIONES TO PUBLIC;
GRANT ALL ON configuracion TO PUBLIC;
GRANT ALL ON INTERFAZ_VENTAS TO PUBLIC;
GRANT ALL ON errores TO PUBLIC;
GRANT ALL ON AJUSTE_CIERRE TO PUBLIC;
GRANT ALL ON CUENTAS TO PUBLIC;
GRANT ALL ON INTERFAZ_CUENTAS TO PUBLIC;
GRANT ALL ON COMPROBANTES TO PUBLIC;
GRANT ALL ON COMPROBANTE_LINEAS TO PUBLIC;
GRANT ALL ON FACTURAS TO PUBLIC;
GRANT ALL ON FACTURA_IMPUESTOS TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_COMPROBANTES TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ERRORES TO PUBLIC;
GRANT USAGE ON EXCEPTION COMPROBANTE_INEXISTENTE TO PUBLIC;
GRANT USAGE ON EXCEPTION COMPROBANTE_CONTABILIZADO TO PUBLIC;
GRANT EXECUTE ON FUNCTION cuenta_de TO PUBLIC;
GRANT EXECUTE ON FUNCTION texto_tarifa TO PUBLIC;
GRANT EXECUTE ON PROCEDURE contabil_facturas_contado TO PUBLIC;
GRANT EXECUTE ON PROCEDURE CONTABILIZA_PENDIENTE TO PUBLIC;

COMMIT;
